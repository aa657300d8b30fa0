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
    // The height that shows this many rows of the list whole.
    static int heightForRows(int count);

private:
    void choosePage();

    class Private;
    QScopedPointer<Private> d;
};
