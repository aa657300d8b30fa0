#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of laying pictures out in a collage template.
class CollageTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit CollageTool(QWidget *parent = nullptr);
    ~CollageTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
