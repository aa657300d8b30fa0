#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class QVariant;

// The side-bar panel of the area selection tool: the shape of the selection,
// the colour a removed area leaves, and inverting the selection. The
// selecting itself is the canvas's.
class SelectionAreaTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit SelectionAreaTool(QWidget *parent = nullptr);
    ~SelectionAreaTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;

private:
    void bind();
    void onShapeChosen(const QVariant &data);

    class Private;
    QScopedPointer<Private> d;
};
