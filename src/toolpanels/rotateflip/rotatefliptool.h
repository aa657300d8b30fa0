#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of turning, mirroring and straightening the picture.
class RotateFlipTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit RotateFlipTool(QWidget *parent = nullptr);
    ~RotateFlipTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
