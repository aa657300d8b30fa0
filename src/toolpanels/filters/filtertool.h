#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class GraphicsObject;

// The side-bar panel of the built-in filters, one tile each.
class FilterTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit FilterTool(QWidget *parent = nullptr);
    ~FilterTool() override;

    void retranslate() override;
    QString title() const override;

    // One tile per preset, in the order they come.
    void addFilter(GraphicsObject *preset);

private:
    class Private;
    QScopedPointer<Private> d;
};
