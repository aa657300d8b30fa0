/*
 * Creates the three indicator icons and registers them under fixed names, and supplies the
 * rectangle interpolation for animated drawing.
 */
#include "uilib/icons/canimationicon.h"

#include "uilib/icons/checkboxicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/radioicon.h"
#include "uilib/icons/toggleicon.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

namespace {

template<typename Icon>
void registerOne(const char *path)
{
    // The path must be set before addIcon(), which files the icon under it. Without a theme the
    // icon is still registered, just not set up.
    auto *icon = new Icon;
    icon->setPath(QString::fromLatin1(path));
    if (Cpalette *theme = CStyle::current())
        theme->setupIndicatorIcon(icon);
    CIconRepo *repo = CIconRepo::instance();
    if (repo)
        repo->addIcon(icon);
    // An icon already registered under the path stays; the new one is not needed.
    if (!repo || repo->icon(icon->path()) != icon)
        delete icon;
}

} // namespace

void CAnimationIcon::registerIndicatorIcons()
{
    registerOne<ToggleIcon>("ToggleIcon1");
    registerOne<CheckBoxIcon>("CheckBoxIcon1");
    registerOne<RadioIcon>("RadioIcon1");
}

QRectF CAnimationIcon::interpolateRect(const QRectF &from, const QRectF &to, double t)
{
    if (qFuzzyIsNull(t))
        return from;
    if (qFuzzyCompare(t, 1.0))
        return to;
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    // Opposite corners are mixed, not sizes. Halfway from x 0, width 10 to x 10, width 20, the
    // edges are 5 and 20, so the width is 15. t is not clamped.
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
                  QPointF(mix(from.x() + from.width(), to.x() + to.width()),
                          mix(from.y() + from.height(), to.y() + to.height())));
}
