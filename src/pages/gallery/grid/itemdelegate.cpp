/*
 * Draws the cells of a picture grid: the selection frame first, then the thumbnail taken from the
 * decoration role, or a placeholder when there is none. The placeholder is rendered from an SVG
 * and kept in ImageCash under one key, so later cells find it there; without that cache it is
 * rendered anew at each paint.
 */
#include "pages/gallery/grid/itemdelegate.h"

#include "pages/gallery/loader/imagecash.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

const QString placeholderKey = QStringLiteral("not_found_image");

QImage makePlaceholder(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/svg/not_found_2.svg")).render(&painter, QRectF(image.rect()));
    return image;
}

// The cached picture has the size of the cell that first needed it; paint scales it into cells of
// another size.
QImage placeholder(const QSize &size)
{
    ImageCash *cash = ImageCash::instance();
    if (!cash)
        return makePlaceholder(size);
    const QImage *stored = cash->image(placeholderKey);
    if (!stored->isNull())
        return *stored;
    auto *made = new QImage(makePlaceholder(size));
    cash->insert(made, placeholderKey);
    return *made;
}

} // namespace

ItemDelegate::ItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

ItemDelegate::~ItemDelegate() = default;

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Cpalette *theme = CStyle::current();
    const int inset = theme ? theme->metric(1001) : 0;

    if (option.state & QStyle::State_Selected) {
        painter->save();
        const QColor accent = theme ? theme->color(1001) : option.palette.highlight().color();
        painter->setPen(QPen(QBrush(accent), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        drawRoundedRect(painter, option.rect, 2, false);
        painter->restore();
    }

    const QVariant decoration = index.data(Qt::DecorationRole);
    const QImage picture = decoration.canConvert<QImage>() ? decoration.value<QImage>() : QImage();
    const QRect target = option.rect.adjusted(inset, inset, -inset, -inset);
    // A cell no wider or no higher than twice the inset has no room for a picture, and an empty
    // size must not reach the placeholder, which is cached.
    if (target.isEmpty())
        return;
    if (!picture.isNull()) {
        const int side = qMin(picture.width(), picture.height());
        // A 435 x 326 picture has a side of 326 and a left edge of 54, from 109 / 2 = 54.5 rounded
        // down; its top edge is 0.
        const QRect square(int(std::floor((picture.width() - side) / 2.0)),
                           int(std::floor((picture.height() - side) / 2.0)), side, side);
        painter->drawImage(target, picture, square);
        return;
    }
    painter->drawImage(target, placeholder(target.size()));
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return option.rect.size();
}
