#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of cropping the picture to the frame on the canvas.
class CropImageTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit CropImageTool(QWidget *parent = nullptr);
    ~CropImageTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
