#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the smart eraser and the stamp.
class SmartEraserTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit SmartEraserTool(QWidget *parent = nullptr);
    ~SmartEraserTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
