#pragma once

#include "uilib/widgets/cbutton.h"

#include <QScopedPointer>

class GraphicsItem;

// One row of the layer list: the kind, picture and name of the object a scene
// item presents, its visibility and a button asking for its deletion. The row
// is checked while its object is selected; a press only reports itself, and
// a drag can start only from the checked row.
class LayerItemWidget : public CButton
{
    Q_OBJECT
public:
    // A row's height, before any row is made.
    static int rowHeight();
    LayerItemWidget(GraphicsItem *item, QWidget *parent = nullptr);
    ~LayerItemWidget() override;

    // Null once the item is gone.
    GraphicsItem *object() const;

    void retranslate();
    void applyStyle() override;

    // The shown name of a text object: one line of at most ten characters.
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;

signals:
    void selected();
    void deleted();
    void moved();

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    void updateContent();
    void setVisibleState(bool visible);
    void setSelectedState(bool selected);
    void readColors();
    void tintButtons(const QColor &color);

    class Private;
    QScopedPointer<Private> d;
};
