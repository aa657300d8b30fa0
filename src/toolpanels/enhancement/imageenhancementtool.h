#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the light and colour correction of the picture.
class ImageEnhancementTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit ImageEnhancementTool(QWidget *parent = nullptr);
    ~ImageEnhancementTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
