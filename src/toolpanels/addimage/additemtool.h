#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of adding a picture from a file or the webcam, or a sticker.
class AddItemTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit AddItemTool(QWidget *parent = nullptr);
    ~AddItemTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
