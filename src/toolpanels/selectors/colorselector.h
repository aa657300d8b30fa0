#pragma once

#include "toolpanels/selectors/interfaceselector.h"

#include "uilib/windows/cwindow.h"

#include <QColor>
#include <QScopedPointer>

// A colour row: caption, pipette, optional palette colours and a custom
// button that opens the colour pop-up. The custom button stands checked for
// a colour from outside the palette.
class ColorSelector : public InterfaceSelector
{
    Q_OBJECT

public:
    ColorSelector(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ColorSelector() override;

    // A value that is no colour shows the invalid colour.
    void setValue(const QVariant &value) override;
    void setTitle(const QString &title) override;

    // Shows a colour without a signal and records the pair for an undo command.
    void setColor(const QColor &color);
    QColor color() const;
    void addColor(const QColor &color);
    void setSpacing(int spacing);
    void setPipetteVisible(bool visible);
    // With NoChange the colour pop-up opens beside the main window's side bar.
    void setShowStrategy(CWindow::ShowStrategy strategy);

signals:
    void selected(const QColor &color);

private:
    void openDialog();
    void pick(const QColor &color);

    class Private;
    QScopedPointer<Private> d;
};
