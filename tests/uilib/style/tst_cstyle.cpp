/*
 * Tests the theme registry: registering and selecting themes, the font and stored setting that
 * follow a selection, and the pass that re-applies the style to living drawables. Theme supplies
 * an id and a font size, and Drawable logs its name in the shared calls list whenever applyStyle
 * runs, so the order of a pass can be compared as a list of strings. Selected state carries over
 * from one test to the next, which is why defaultThemeBeforeSelection has to stay first. The
 * hand-written main keeps one drawable alive beyond the application to exercise shut-down.
 */
#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/style/cdrawable.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QApplication>
#include <QFontInfo>
#include <QScrollerProperties>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Names of the drawables in the order their applyStyle ran. The log is shared by all tests and
// emptied by init().
QStringList calls;

// A theme with a free choice of id. Metric 35 returns the constructor's font size, which the tests
// expect back as the pixel size of the application font.
class Theme : public Cpalette
{
public:
    Theme(const QString &id, int fontSize = 14, QObject *parent = nullptr)
        : Cpalette(parent)
        , m_id(id)
        , m_fontSize(fontSize)
    {
    }
    QString styleId() const override { return m_id; }
    int metric(int id) const override { return id == 35 ? m_fontSize : Cpalette::metric(id); }

private:
    QString m_id;
    int m_fontSize;
};

// Logs each applyStyle call and can run a callback in the middle of a pass, which lets a test
// create or destroy drawables while the registry is still going through them.
class Drawable : public CDrawable
{
public:
    explicit Drawable(const QString &name, int type = 0)
        : CDrawable(type)
        , name(name)
    {
    }
    void applyStyle() override
    {
        // Logged before the callback, so the entry stands even if the callback changes the set of
        // drawables.
        calls << name;
        if (onApply)
            onApply();
    }

    QString name;
    std::function<void()> onApply;
};

CStyle *registry()
{
    return CSystemTools::instance()->style();
}

} // namespace

class TestStyle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaultThemeBeforeSelection();
    void applicationWideSettings();
    void unknownId();
    void selectWritesSettingAndFont();
    void currentIdChangesNothing();
    void duplicateIds();
    void rethemeInConstructionOrder();
    void drawableMadeDuringPassIsSkipped();
    void drawableDestroyedDuringPassIsSkipped();
    void setStyleType();
    void destroyedThemeIsForgotten();

private:
    CSettingsStorage *settings() const
    {
        // The cast holds because main() creates the application object as a CApplicaiton.
        return static_cast<CApplicaiton *>(qApp)->settings();
    }
};

// Qt Test calls this before each test function. It clears only the log: the current theme, the
// font and the stored setting stay as the previous test left them.
void TestStyle::init()
{
    calls.clear();
}

// Runs first: nothing has selected a theme yet.
void TestStyle::defaultThemeBeforeSelection()
{
    // With nothing selected, current() still has to return a theme. It belongs to the registry,
    // and a second call must return the same object, not a new one.
    Cpalette *base = CStyle::current();
    QVERIFY(base);
    QCOMPARE(base->styleId(), QStringLiteral("Cpalette"));
    QCOMPARE(base->parent(), registry());
    QCOMPARE(CStyle::current(), base);
    QCOMPARE(registry()->parent(), CSystemTools::instance());
    // The default theme is not registered: selecting its id fails.
    QVERIFY(!registry()->setStyle(QStringLiteral("Cpalette")));
}

void TestStyle::applicationWideSettings()
{
    QVERIFY(!QApplication::isEffectEnabled(Qt::UI_AnimateCombo));
    QVERIFY(!QApplication::isEffectEnabled(Qt::UI_AnimateTooltip));
    // A default-constructed object picks up the application-wide defaults, so it shows what was
    // set globally without any scroller.
    const QScrollerProperties properties;
    QCOMPARE(properties.scrollMetric(QScrollerProperties::HorizontalOvershootPolicy)
                 .value<QScrollerProperties::OvershootPolicy>(),
             QScrollerProperties::OvershootAlwaysOff);
    QCOMPARE(properties.scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                 .value<QScrollerProperties::OvershootPolicy>(),
             QScrollerProperties::OvershootAlwaysOff);
}

void TestStyle::unknownId()
{
    // Taken before the failing call, so that theme, font, setting and drawables can each be shown
    // to be untouched by an unknown id.
    Cpalette *before = CStyle::current();
    const QFont font = QApplication::font();
    QSignalSpy written(settings(), &CSettingsStorage::lastStyleIdChanged);
    Drawable drawable(QStringLiteral("d"));
    QVERIFY(!registry()->setStyle(QStringLiteral("NoSuchTheme")));
    QCOMPARE(CStyle::current(), before);
    QCOMPARE(QApplication::font(), font);
    QCOMPARE(written.count(), 0);
    QVERIFY(calls.isEmpty());
}

void TestStyle::selectWritesSettingAndFont()
{
    // Different sizes, 17 and 12, make the application font show which theme was applied.
    Theme first(QStringLiteral("First"), 17);
    Theme second(QStringLiteral("Second"), 12);
    registry()->registerStyle(&first);
    registry()->registerStyle(&second);
    QVERIFY(!registry()->setStyle(QStringLiteral("first"))); // case matters
    QSignalSpy written(settings(), &CSettingsStorage::lastStyleIdChanged);

    QVERIFY(registry()->setStyle(QStringLiteral("First")));
    QCOMPARE(CStyle::current(), &first);
    // One selection gives one change signal, with the new id as its argument.
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).toString(), QStringLiteral("First"));
    QCOMPARE(settings()->value(QStringLiteral("lastStyleId")).toString(), QStringLiteral("First"));

    const QFont font = QApplication::font();
    QCOMPARE(font.family(), QStringLiteral("Tahoma"));
    QCOMPARE(font.pixelSize(), 17);
    QCOMPARE(font.weight(), int(QFont::Normal));
    // QFont::family() only repeats the requested name, while QFontInfo reports the font really
    // matched. That second check makes sense only where the Tahoma file is installed.
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));

    QVERIFY(registry()->setStyle(QStringLiteral("Second")));
    QCOMPARE(QApplication::font().pixelSize(), 12);
    QCOMPARE(written.count(), 2);

    // The file already says "First": switching to it writes nothing.
    settings()->setValue(QStringLiteral("lastStyleId"), QStringLiteral("First"));
    QVERIFY(registry()->setStyle(QStringLiteral("First")));
    // Only the write is skipped; the theme itself still changes from Second to First. The count
    // stays at 2 from the two earlier selections.
    QCOMPARE(CStyle::current(), &first);
    QCOMPARE(written.count(), 2);
}

void TestStyle::currentIdChangesNothing()
{
    Theme theme(QStringLiteral("Current"));
    registry()->registerStyle(&theme);
    QVERIFY(registry()->setStyle(QStringLiteral("Current")));
    Drawable drawable(QStringLiteral("d"));
    QFont other(QStringLiteral("Sans"));
    other.setPixelSize(30);
    // Font and setting are changed behind the registry's back, so selecting the current id again
    // would show up as a lost 30 pixel font or an overwritten "Elsewhere" if it did any work. The
    // call still reports success.
    QApplication::setFont(other);
    QSignalSpy written(settings(), &CSettingsStorage::lastStyleIdChanged);
    settings()->setValue(QStringLiteral("lastStyleId"), QStringLiteral("Elsewhere"));

    QVERIFY(registry()->setStyle(QStringLiteral("Current")));
    QVERIFY(calls.isEmpty());
    QCOMPARE(QApplication::font().pixelSize(), 30);
    QCOMPARE(written.count(), 0);
    QCOMPARE(settings()->value(QStringLiteral("lastStyleId")).toString(), QStringLiteral("Elsewhere"));
}

void TestStyle::duplicateIds()
{
    Theme early(QStringLiteral("Twin"));
    Theme late(QStringLiteral("Twin"));
    registry()->registerStyle(&early);
    registry()->registerStyle(&late);
    QVERIFY(registry()->setStyle(QStringLiteral("Twin")));
    // Of two themes with the same id, the one registered first is found.
    QCOMPARE(CStyle::current(), &early);
}

void TestStyle::rethemeInConstructionOrder()
{
    Theme a(QStringLiteral("OrderA"));
    Theme b(QStringLiteral("OrderB"));
    registry()->registerStyle(&a);
    registry()->registerStyle(&b);
    QVERIFY(registry()->setStyle(QStringLiteral("OrderA")));

    Drawable one(QStringLiteral("one"));
    // Type -1 makes isStyled() false, but the drawable still takes part in the pass.
    Drawable unstyled(QStringLiteral("unstyled"), -1);
    auto *gone = new Drawable(QStringLiteral("gone"));
    Drawable three(QStringLiteral("three"), 5);
    // Destroying a drawable takes it out of later passes without disturbing the order of the
    // others.
    delete gone;
    QVERIFY(calls.isEmpty()); // registering applies nothing by itself
    QVERIFY(!unstyled.isStyled());
    QVERIFY(three.isStyled());

    QVERIFY(registry()->setStyle(QStringLiteral("OrderB")));
    QCOMPARE(calls, (QStringList{"one", "unstyled", "three"}));
}

void TestStyle::drawableMadeDuringPassIsSkipped()
{
    Theme a(QStringLiteral("MadeA"));
    Theme b(QStringLiteral("MadeB"));
    registry()->registerStyle(&a);
    registry()->registerStyle(&b);
    QVERIFY(registry()->setStyle(QStringLiteral("MadeA")));

    // Declared before parent, so it is destroyed after it and the callback's reference stays valid
    // for as long as the callback exists.
    std::unique_ptr<Drawable> child;
    Drawable parent(QStringLiteral("parent"));
    parent.onApply = [&] {
        // Creates the child only in the first pass. Without the check, the second pass would
        // replace it and the child would miss its turn again.
        if (!child)
            child.reset(new Drawable(QStringLiteral("child")));
    };
    Drawable after(QStringLiteral("after"));

    QVERIFY(registry()->setStyle(QStringLiteral("MadeB")));
    QCOMPARE(calls, (QStringList{"parent", "after"}));

    calls.clear();
    QVERIFY(registry()->setStyle(QStringLiteral("MadeA")));
    // The child joined the list during the previous pass, so it now comes last, after a drawable
    // built before that pass.
    QCOMPARE(calls, (QStringList{"parent", "after", "child"}));
}

void TestStyle::drawableDestroyedDuringPassIsSkipped()
{
    Theme a(QStringLiteral("GoneA"));
    Theme b(QStringLiteral("GoneB"));
    registry()->registerStyle(&a);
    registry()->registerStyle(&b);
    QVERIFY(registry()->setStyle(QStringLiteral("GoneA")));

    // Built before the victim, so its callback runs first and deletes the victim before its turn
    // comes.
    Drawable killer(QStringLiteral("killer"));
    auto *victim = new Drawable(QStringLiteral("victim"));
    std::unique_ptr<Drawable> replacement;
    killer.onApply = [&] {
        delete victim;
        victim = nullptr;
        // Possibly at the victim's address: made during the pass, not called.
        replacement.reset(new Drawable(QStringLiteral("replacement")));
    };
    // Shows that the pass goes on to the remaining drawables after one has been removed in the
    // middle.
    Drawable last(QStringLiteral("last"));

    QVERIFY(registry()->setStyle(QStringLiteral("GoneB")));
    QCOMPARE(calls, (QStringList{"killer", "last"}));
}

void TestStyle::setStyleType()
{
    Drawable drawable(QStringLiteral("d"), 3);
    // Setting the type it already has does nothing: the log stays empty. Going from 3 to -1 gives
    // one call and from -1 to 0 a second.
    drawable.setStyleType(3);
    QVERIFY(calls.isEmpty());
    drawable.setStyleType(-1);
    QCOMPARE(calls, QStringList{"d"});
    QCOMPARE(drawable.styleType(), -1);
    QVERIFY(!drawable.isStyled());
    drawable.setStyleType(0);
    QCOMPARE(calls.size(), 2);
    QVERIFY(drawable.isStyled());
}

void TestStyle::destroyedThemeIsForgotten()
{
    // On the heap so that it can be destroyed while it is the current theme.
    auto *theme = new Theme(QStringLiteral("Short-lived"));
    registry()->registerStyle(theme);
    QVERIFY(registry()->setStyle(QStringLiteral("Short-lived")));
    delete theme;
    // The current theme was a weak reference: a fresh base theme steps in.
    Cpalette *fallback = CStyle::current();
    QVERIFY(fallback);
    QCOMPARE(fallback->styleId(), QStringLiteral("Cpalette"));
    // The registry has to drop the destroyed theme from its list too, or this lookup would reach a
    // dangling pointer.
    QVERIFY(!registry()->setStyle(QStringLiteral("Short-lived")));
}

// Written by hand because one drawable has to survive the application object, which the inner
// block makes possible: app is destroyed at its end, and outlives is deleted afterwards.
int main(int argc, char **argv)
{
    int result = 0;
    Drawable *outlives = nullptr;
    {
        CApplicaiton app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("StyleTest"));
        // Parented to the application, so it lives as long as the tests that read it through
        // settings().
        auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                              QSettings::IniFormat, &app);
        app.setSettings(settings);
        TestStyle test;
        result = QTest::qExec(&test, argc, argv);
        // Created while the registry still exists, so it is a normal registered drawable until the
        // application goes away.
        outlives = new Drawable(QStringLiteral("outlives"));
    }
    // Shut-down has begun and the registry is gone: this must not touch it
    // (the address sanitizer watches).
    delete outlives;
    return result;
}

#include "tst_cstyle.moc"
