#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the hand tool: the view pans the picture itself, the
// panel only explains how.
class HandTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit HandTool(QWidget *parent = nullptr);
    ~HandTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
