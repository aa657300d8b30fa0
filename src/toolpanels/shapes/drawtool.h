#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the shapes tool: the kind of shape the next drag draws and its settings.
class DrawTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit DrawTool(QWidget *parent = nullptr);
    ~DrawTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
