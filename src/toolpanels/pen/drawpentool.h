#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of drawing on the picture with a pen.
class DrawPenTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit DrawPenTool(QWidget *parent = nullptr);
    ~DrawPenTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
