#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

// The side bar's frame around the one layer list: it scrolls the list, brings
// a newly selected row into view and says so while there are no objects.
class LayerView : public CPanel
{
    Q_OBJECT
public:
    explicit LayerView(QWidget *parent = nullptr);
    ~LayerView() override;

    void retranslate();

private:
    void choosePage();

    class Private;
    QScopedPointer<Private> d;
};
