/*
 * Keeps the theme registry and carries a theme change out to the application. Construction wraps
 * the application style and sets application-wide effects, scroller defaults and fonts. setStyle()
 * looks a theme up by id, stores the choice, makes it current and only then sets the font and
 * calls applyStyle() on the registered drawables. The static lookup goes through the CSystemTools
 * instance and yields null when that or its style is absent.
 */
#include "uilib/style/cstyle.h"

#include "uilib/application/capplicaiton.h"
#include "uilib/platform/uifonts.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/style/cdrawable.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cproxystyle.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollerProperties>

class CStyle::Private
{
public:
    QList<QPointer<Cpalette>> themes;
    QPointer<Cpalette> current;
    QList<CDrawable *> drawables;
    // Registration serials: a re-theme pass skips entries that left (or were
    // replaced at the same address) while it ran.
    QHash<CDrawable *, quint64> serials;
    quint64 nextSerial = 0;
};

CStyle::CStyle(CSystemTools *parent)
    : QObject(parent)
    , d(new Private)
{
    installProxyStyle();

    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, true);

    qRegisterMetaType<QScrollerProperties::OvershootPolicy>();
    QScrollerProperties properties;
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    QScrollerProperties::setDefaultScrollerProperties(properties);

    registerUiFonts();
}

CStyle::~CStyle()
{
    delete d;
}

void CStyle::installProxyStyle()
{
    // The application takes the proxy, and the proxy the style it wraps.
    auto *proxy = new CProxyStyle(QApplication::style());
    proxy->setThemeLookupEnabled(false);
    QApplication::setStyle(proxy);
    proxy->setThemeLookupEnabled(true);
}

Cpalette *CStyle::current()
{
    CSystemTools *tools = CSystemTools::instance();
    CStyle *style = tools ? tools->style() : nullptr;
    return style ? style->currentPalette() : nullptr;
}

void CStyle::registerStyle(Cpalette *theme)
{
    d->themes.append(theme);
}

bool CStyle::setStyle(const QString &id)
{
    Cpalette *theme = nullptr;
    const QList<QPointer<Cpalette>> themes = d->themes;
    for (const QPointer<Cpalette> &candidate : themes) {
        if (candidate && candidate->styleId() == id) {
            theme = candidate;
            break;
        }
    }
    if (!theme)
        return false;
    // Choosing the current theme again succeeds without a re-theme pass or a settings write.
    if (theme == d->current)
        return true;

    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    if (app && app->settings())
        app->settings()->setLastStyleId(id);

    // The new theme must be current before the font and the drawables are touched, because code
    // running in those steps may ask for it.
    d->current = theme;

    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(theme->metric(35));
    font.setWeight(QFont::Normal);
    QApplication::setFont(font);

    // The pass runs over a copy, with the serials noted beforehand. If an entry noted with serial
    // 5 leaves and a new object registers at the same address with serial 8, the lookup finds 8
    // and the entry is skipped.
    const QList<CDrawable *> drawables = d->drawables;
    QList<quint64> serials;
    serials.reserve(drawables.size());
    for (CDrawable *drawable : drawables)
        serials.append(d->serials.value(drawable));
    for (int i = 0; i < drawables.size(); ++i) {
        const auto it = d->serials.constFind(drawables.at(i));
        if (it != d->serials.constEnd() && it.value() == serials.at(i))
            drawables.at(i)->applyStyle();
    }
    return true;
}

Cpalette *CStyle::currentPalette()
{
    // Covers both a start without setStyle() and a current theme that was deleted, since the
    // QPointer turns null then. The fallback is a child of this object and is not added to the
    // registered themes.
    if (!d->current)
        d->current = new Cpalette(this);
    return d->current;
}

void CStyle::registerDrawable(CDrawable *drawable)
{
    d->drawables.append(drawable);
    d->serials.insert(drawable, ++d->nextSerial);
}

void CStyle::unregisterDrawable(CDrawable *drawable)
{
    // An address registered twice has two list entries but one serial, so the serial stays until
    // the last entry goes.
    if (d->drawables.removeOne(drawable) && !d->drawables.contains(drawable))
        d->serials.remove(drawable);
}
