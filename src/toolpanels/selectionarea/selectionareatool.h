#pragma once

#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of the area selection tool: the shape of the selection, the colour a removed area leaves.
class SelectionAreaTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit SelectionAreaTool(QWidget *parent = nullptr);
    ~SelectionAreaTool() override;

    void retranslate() override;
    QString title() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
