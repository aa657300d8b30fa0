#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of removing wrinkles and smoothing skin.
class RetouchTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit RetouchTool(QWidget *parent = nullptr);
    ~RetouchTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
