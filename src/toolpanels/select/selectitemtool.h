#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the select tool: the settings of the object selected on the canvas.
class SelectItemTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit SelectItemTool(QWidget *parent = nullptr);
    ~SelectItemTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
