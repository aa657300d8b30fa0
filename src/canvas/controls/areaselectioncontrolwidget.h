#pragma once

#include "canvas/controls/abstractcontrolwidget.h"

#include <QScopedPointer>

// The floating bar of an area selection: remove, cut or copy the selected
// pixels, also by Delete, Ctrl+X and Ctrl+C while the bar is shown.
class AreaSelectionControlWidget : public AbstractControlWidget
{
    Q_OBJECT
public:
    explicit AreaSelectionControlWidget(WorkplaceView *view);
    ~AreaSelectionControlWidget() override;

    void retranslate();
    // Centred on the anchor, the bottom edge 12 pixels above its top.
    void updatePosition() override;

    CButton *removeButton() const;
    CButton *cutButton() const;
    CButton *copyButton() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void removed();
    void cuted();
    void copied();

private:
    class Private;
    QScopedPointer<Private> d;
};
