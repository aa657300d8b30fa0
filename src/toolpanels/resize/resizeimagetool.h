#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of bringing the picture to a new size.
class ResizeImageTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit ResizeImageTool(QWidget *parent = nullptr);
    ~ResizeImageTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
