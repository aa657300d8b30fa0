#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of changing the background behind the picked foreground.
class BackgroundTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit BackgroundTool(QWidget *parent = nullptr);
    ~BackgroundTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
