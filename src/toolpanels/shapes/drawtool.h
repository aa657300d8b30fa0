#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class CButton;
class QVariant;

// The side-bar panel of the shapes tool: the kind of shape the next drag
// draws and its settings. The chosen button, the document's drawing type and
// the settings panel's shape are kept in step.
class DrawTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit DrawTool(QWidget *parent = nullptr);
    ~DrawTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    // Every activation starts with the arrow.
    void activate() override;
    void deactivate() override;

private:
    void onSelectionChanged();
    void onShapeToggled(CButton *button, const QVariant &data);

    class Private;
    QScopedPointer<Private> d;
};
