#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the text tool: the settings the next text gets.
class TextTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit TextTool(QWidget *parent = nullptr);
    ~TextTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
