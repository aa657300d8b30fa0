#pragma once

#include "uilib/widgets/cpanel.h"

// The side bar's frame around the one layer list: it scrolls the list.
class LayerView : public CPanel
{
    Q_OBJECT
public:
    explicit LayerView(QWidget *parent = nullptr);

    void retranslate();
};
