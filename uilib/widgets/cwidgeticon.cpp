/*
 * Shows one icon of the icon repository, looked up by name. Setters store their value in the
 * private part and ask for a new layout, a repaint or both. Size hint and painting both take their
 * size from shownSize(), so the space asked for matches the icon drawn. The widget does not delete
 * the icon it points to.
 */
#include "uilib/widgets/cwidgeticon.h"

#include <QPainter>
#include <QPainterPath>

#include "uilib/helpers/recthelpers.h"
#include "uilib/icons/cicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/drawicon.h"
#include "uilib/paint/cpainter.h"

class CWidgetIcon::Private
{
public:
    CIcon *icon = nullptr;
    int alignment = Qt::AlignCenter;
    QSize iconSize;
    int cornerRadius = 0;

    QSize shownSize() const
    {
        // A size of 0 x 0 counts as valid and is used; a default QSize, (-1, -1), falls back to
        // the icon's own size.
        if (iconSize.isValid())
            return iconSize;
        return icon ? icon->size() : QSize(0, 0);
    }
};

CWidgetIcon::CWidgetIcon(QWidget *parent)
    : CWidgetBase(parent)
    , d(new Private)
{
}

CWidgetIcon::CWidgetIcon(const char *iconName, QWidget *parent)
    : CWidgetIcon(parent)
{
    setIcon(iconName);
}

CWidgetIcon::~CWidgetIcon()
{
    delete d;
}

void CWidgetIcon::setIcon(const char *iconName)
{
    CIconRepo *repo = CIconRepo::instance();
    // Without a repository the icon is null: nothing is painted, and unless an icon size is set
    // the hint shrinks to the margins.
    d->icon = repo ? repo->iconUtf8(iconName) : nullptr;
    updateGeometry();
}

void CWidgetIcon::setIconName(const QString &iconName)
{
    setIcon(iconName.toUtf8().constData());
}

CIcon *CWidgetIcon::icon() const
{
    return d->icon;
}

void CWidgetIcon::setIconSize(QSize size)
{
    if (size == d->iconSize)
        return;
    d->iconSize = size;
    updateGeometry();
    update();
}

QSize CWidgetIcon::iconSize() const
{
    return d->iconSize;
}

void CWidgetIcon::setAlignment(int flags)
{
    if (flags == d->alignment)
        return;
    d->alignment = flags;
    update();
}

int CWidgetIcon::alignment() const
{
    return d->alignment;
}

void CWidgetIcon::setCornerRadius(int radius)
{
    if (radius == d->cornerRadius)
        return;
    d->cornerRadius = radius;
    update();
}

int CWidgetIcon::cornerRadius() const
{
    return d->cornerRadius;
}

QSize CWidgetIcon::minimumSizeHint() const
{
    // A negative dimension counts as 0 and cannot eat into the margins. A 16 x 16 icon with
    // margins of 4 at the sides and 2 above and below gives 24 x 20.
    const QSize size = d->shownSize().expandedTo(QSize(0, 0));
    const QMargins m = contentsMargins();
    return QSize(size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom());
}

QSize CWidgetIcon::sizeHint() const
{
    return minimumSizeHint();
}

void CWidgetIcon::paintEvent(QPaintEvent *)
{
    if (!d->icon)
        return;
    CPainter context(this);
    QPainter *painter = context.painter();
    if (!isEnabled())
        painter->setOpacity(0.7);
    const QRect r = contentsRect();
    const QSize size = d->shownSize();
    if (d->cornerRadius > 0) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // The clip rounds the icon's own rectangle, not the contents rectangle, so it needs the
        // same alignment and size as the drawIcon() call below.
        clip.addRoundedRect(QRectF(alignedRect(d->alignment, r, size, true)), d->cornerRadius,
                            d->cornerRadius);
        painter->setClipPath(clip, Qt::ReplaceClip);
    }
    drawIcon(d->icon, painter, r, Qt::Alignment(d->alignment), size, QColor(), CIcon::Normal);
    if (d->cornerRadius > 0)
        painter->restore();
}
