#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of blurring areas of the picture with a brush.
class BlurTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit BlurTool(QWidget *parent = nullptr);
    ~BlurTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
