/*
 * Keeps a column of rows beside a column of numbers and writes the row order back into the objects
 * as "ZIndex". Adding, removing, moving and dropping all change the row layout first and then call
 * applyZIndex, which derives the values from the positions alone. A drag starts from a row's
 * signal and comes back to this same widget as drop events, carrying the row's index. The drag
 * source and drop target are shared by the drag, drop and paint code and are -1 outside a drag.
 */
#include "pages/layers/layerwidget.h"

#include "app/mimepayloads.h"
#include "app/theme/style.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "pages/layers/layeritemwidget.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/widgets/cwidgettext.h"

#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int rowSpacing = 4;

} // namespace

class LayerWidget::Private
{
public:
    QVBoxLayout *numbers = nullptr;
    QVBoxLayout *rows = nullptr;
    // Numbers belong to positions, not to rows: a moved row takes the number of its new place, so
    // only the amount of numbers has to follow the rows.
    int numberCount = 0;
    int dragSource = -1;
    int dropTarget = -1;
    QRect dropRect;

    LayerItemWidget *row(int index) const
    {
        QLayoutItem *entry = rows->itemAt(index);
        return entry ? qobject_cast<LayerItemWidget *>(entry->widget()) : nullptr;
    }

    int indexOfRow(const LayerItemWidget *row) const { return row ? rows->indexOf(const_cast<LayerItemWidget *>(row)) : -1; }

    // The new index counts after the removal, so it is the row's final place: moving 0 to 2 in A B
    // C D gives B C A D. The row at the old index must exist; callers check that.
    void moveRow(int from, int to)
    {
        LayerItemWidget *moving = row(from);
        rows->removeWidget(moving);
        rows->insertWidget(to, moving);
    }

    void removeLastNumber()
    {
        QLayoutItem *entry = numbers->takeAt(numbers->count() - 1);
        if (!entry)
            return;
        delete entry->widget();
        delete entry;
    }
};

LayerWidget *LayerWidget::instance()
{
    static QPointer<LayerWidget> list;
    // The QPointer turns null when the list is destroyed, so the next call makes a new, empty list
    // instead of returning a dangling pointer.
    if (!list)
        list = new LayerWidget;
    return list;
}

LayerWidget::LayerWidget()
    : CPanel(-1, nullptr, false)
    , d(new Private)
{
    setAcceptDrops(true);

    d->numbers = new QVBoxLayout;
    d->numbers->setContentsMargins(0, 0, 0, 0);
    d->numbers->setSpacing(rowSpacing);
    d->rows = new QVBoxLayout;
    d->rows->setContentsMargins(0, 0, 0, 0);
    d->rows->setSpacing(rowSpacing);

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(4);
    columns->addLayout(d->numbers);
    columns->addLayout(d->rows, 1);

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(4, 16, 24, 16);
    inner->setSpacing(0);
    inner->addLayout(columns);
    inner->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(inner);
}

LayerWidget::~LayerWidget() = default;

void LayerWidget::addItem(GraphicsItem *item)
{
    if (!item)
        return;
    GraphicsObject *object = item->object();
    const int z = object ? object->zIndex() : 0;

    auto *row = new LayerItemWidget(item, this);

    auto *number = new CWidgetText(1086, this);
    number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    number->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The row's own height together with the equal spacing of both columns keeps each number level
    // with its row.
    number->setMinimumSize(16, row->sizeHint().height());
    number->setText(QString::number(++d->numberCount));
    d->numbers->addWidget(number);

    const int rows = count() + 1;
    // The inverse of applyZIndex, counted with the new row included. With three rows present, a
    // value of 6 gives 4 - 6 + 2 = 0, the top, and 3 gives the bottom index 3. Values outside 3 to
    // 6 would fall outside the list and go to the bottom, except 0, which means the top. Objects
    // added in ascending order of their values therefore each land on top.
    int index = z == 0 ? 0 : rows - z + 2;
    if (index < 0 || index >= rows)
        index = rows - 1;
    d->rows->insertWidget(index, row);

    emit updateZIndex();
    emit rowCountChanged(count());

    connect(row, &LayerItemWidget::moved, this, &LayerWidget::startDrag);
    connect(row, &LayerItemWidget::deleted, this, [this, row] { emit itemRemoved(row); });
    connect(row, &LayerItemWidget::selected, this, [this, row] { emit itemSelected(row); });
    connect(row, &CButton::toggled, this, [this, row](bool checked) { emit itemToggled(row, checked); });

    applyZIndex();
}

void LayerWidget::removeItem(GraphicsItem *item)
{
    if (!item)
        return;
    // The index stays put after a deletion: a deleted child widget leaves its layout at once, and
    // the next row moves into its place.
    for (int i = 0; i < count();) {
        LayerItemWidget *row = d->row(i);
        if (row && row->object() == item) {
            if (d->numbers->count() > 0)
                d->removeLastNumber();
            --d->numberCount;
            delete row;
        } else {
            ++i;
        }
    }
    applyZIndex();
    emit rowCountChanged(count());
}

void LayerWidget::clear()
{
    d->numberCount = 0;
    d->dragSource = -1;
    d->dropTarget = -1;
    // Each deletion shortens the layout, so row 0 is a new row every time until none is left.
    while (LayerItemWidget *row = d->row(0))
        delete row;
    while (d->numbers->count() > 0)
        d->removeLastNumber();
    emit rowCountChanged(count());
}

int LayerWidget::count() const
{
    return d->rows->count();
}

void LayerWidget::moveUp(GraphicsItem *item)
{
    const int i = indexOf(item);
    if (i >= 1)
        d->moveRow(i, i - 1);
    applyZIndex();
}

void LayerWidget::moveDown(GraphicsItem *item)
{
    const int i = indexOf(item);
    if (i != -1 && i < count() - 1)
        d->moveRow(i, i + 1);
    applyZIndex();
}

int LayerWidget::indexOf(GraphicsItem *item) const
{
    for (int i = 0; item && i < count(); ++i) {
        if (LayerItemWidget *row = d->row(i); row && row->object() == item)
            return i;
    }
    return -1;
}

int LayerWidget::rowAt(const QPoint &point) const
{
    for (int i = 0; i < count(); ++i) {
        // Layout geometry is in the list's own coordinates, like the point. The area is widened to
        // the right only.
        if (d->rows->itemAt(i)->geometry().adjusted(0, 0, d->rows->spacing(), 0).contains(point))
            return i;
    }
    return -1;
}

void LayerWidget::applyZIndex()
{
    // Three rows get 5, 4 and 3 from the top; the bottom row has 3 at any length. A row whose item
    // or object is gone is skipped but still uses up its value.
    const int rows = count();
    for (int i = 0; i < rows; ++i) {
        LayerItemWidget *row = d->row(i);
        GraphicsItem *item = row ? row->object() : nullptr;
        if (GraphicsObject *object = item ? item->object() : nullptr)
            object->setValue(QLatin1String("ZIndex"), rows - i + 2);
    }
}

void LayerWidget::startDrag()
{
    // sender() names the row only while this runs as a slot of its signal; a direct call finds no
    // row and returns.
    QPointer<LayerItemWidget> source = qobject_cast<LayerItemWidget *>(sender());
    const int index = d->indexOfRow(source);
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (index < 0 || rowAt(cursor) < 0)
        return;
    d->dragSource = index;

    // The row that began the gesture is the one dragged, wherever the
    // pointer went since the press.
    const QPixmap shot = renderWidgetToPixmap(source, 0, QWidget::DrawWindowBackground | QWidget::DrawChildren, QRect());
    QImage faded(shot.size(), QImage::Format_ARGB32_Premultiplied);
    faded.setDevicePixelRatio(devicePixelRatioF());
    // A new QImage holds undefined pixels, which would show through the half-transparent drawing.
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(0.5);
        painter.drawPixmap(0, 0, shot);
    }
    // The pointer's place inside the row. As the hot spot it keeps the picture under the pointer
    // where the row was gripped.
    const QPoint offset = cursor - source->pos();

    auto *drag = new QDrag(this);
    drag->setMimeData(encodeLayerItemMime(index, offset));
    drag->setPixmap(QPixmap::fromImage(faded));
    drag->setHotSpot(offset);
    drag->setDragCursor(Style::cursor(1).pixmap(), Qt::MoveAction);
    // Blocks until the drag ends, and dropEvent runs inside this call. The source and target may
    // be reset only afterwards, as the drop and the marker still need them.
    drag->exec(Qt::MoveAction, Qt::MoveAction);

    emit updateZIndex();
    d->dragSource = -1;
    d->dropTarget = -1;
    update();
}

bool LayerWidget::isOwnDrag(const QDropEvent *event) const
{
    // The source is null for a drag from another program, and the kind check rules out other drags
    // begun by this widget.
    return event->source() == this && mimeHasKind(event->mimeData(), MimeKind::LayerItem);
}

void LayerWidget::mousePressEvent(QMouseEvent *event)
{
    // A press on a row ends here: the window must not start moving itself
    // while a row is being dragged.
    event->accept();
}

void LayerWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LayerWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    const int target = rowAt(event->pos());
    // Over a gap the last target stays, so letting go between two rows still drops on the row
    // passed last.
    if (target >= 0 && target != d->dropTarget) {
        d->dropTarget = target;
        d->dropRect = d->rows->itemAt(target)->geometry();
        update();
    }
    event->acceptProposedAction();
}

void LayerWidget::dropEvent(QDropEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    const int source = decodeLayerItemMime(event->mimeData()).index;
    const int target = d->dropTarget;
    const int rows = count();
    // Events run during the drag, so rows may have gone since the indexes were taken; both are
    // checked against the present count.
    if (source < 0 || source >= rows || target < 0 || target >= rows) {
        event->ignore();
        return;
    }
    d->moveRow(source, target);
    event->acceptProposedAction();
    applyZIndex();
}

void LayerWidget::paintEvent(QPaintEvent *event)
{
    CPanel::paintEvent(event);
    if (d->dropTarget == -1 || d->dropTarget == d->dragSource)
        return;
    const int spacing = d->rows->spacing();
    // The marker lies on the side where the row will land: above the target when dragging up,
    // below it when dragging down. With a spacing of 4 it is 2 pixels high with one free on each
    // side: for a target at 100 to 129 it fills 97 and 98, or 131 and 132.
    const int top = d->dragSource > d->dropTarget ? d->dropRect.top() - (spacing - 1) : d->dropRect.bottom() + 2;
    QPainter painter(this);
    painter.fillRect(QRect(d->dropRect.left(), top, d->dropRect.width(), spacing - 2), Qt::green);
}
