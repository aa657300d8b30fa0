/*
 * Tests the services object behind CSystemTools::instance() with a small program around it: an
 * application whose factory makes TestUi, which brings a theme with fixed values. Opened paths are
 * observed through UrlSink, registered as the URL handler, and through the linkOpened and
 * shellExecuteFailed signals; message boxes are answered by BoxCloser. The tests share one
 * application and one sink, so cleanup() resets the handlers and the list between them.
 * madeOnceThroughFactory has to stay the first test, as it counts the factory calls from zero.
 */
#include "uilib/application/capplicaiton.h"
#include "uilib/cache/cresourcecache.h"
#include "uilib/cache/cresourcecachebase.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// The two fixed values turn up again in the checks: 15 as the pixel size of the application font,
// #123456 as the link colour when none is given.
class TestTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("TestTheme"); }
    int metric(int id) const override { return id == 35 ? 15 : Cpalette::metric(id); }
    QColor color(int role) const override { return role == 18 ? QColor("#123456") : Cpalette::color(role); }
};

// The program's side of the services: its own theme, made and selected
// before the base set-up runs.
class TestUi : public CSystemTools
{
public:
    using CSystemTools::CSystemTools;
    void initStyle() override
    {
        ++initStyleCalls;
        // The services object owns the theme; madeOnceThroughFactory checks that parent.
        auto *theme = new TestTheme(this);
        style()->registerStyle(theme);
        style()->setStyle(theme->styleId());
        CSystemTools::initStyle();
    }
    static inline int initStyleCalls = 0;
};

class TestApplication : public CApplicaiton
{
public:
    using CApplicaiton::CApplicaiton;
    CSystemTools *createSystemTools() override
    {
        ++factoryCalls;
        return new TestUi(this);
    }
    int factoryCalls = 0;
};

// Stands in for the desktop's handlers so that nothing is launched.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by name through the meta-object system, hence a slot in a Q_OBJECT class.
    void open(const QUrl &url) { urls << url; }
};

TestApplication *app()
{
    return static_cast<TestApplication *>(QCoreApplication::instance());
}

// Answers the next message box with Escape and keeps its text.
class BoxCloser : public QObject
{
public:
    // Has to exist before the call that opens the box: the timer fires once, when an event loop
    // next turns, and that is the loop of the modal box itself. With no box visible by then,
    // nothing is closed and the text stays empty.
    BoxCloser()
    {
        QTimer::singleShot(0, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<CDialogMessage *>(w);
                if (box && box->isVisible()) {
                    // Read before the key press, which closes the box and may end its life.
                    text = box->messageLabel()->text();
                    QTest::keyClick(box, Qt::Key_Escape);
                    return;
                }
            }
        });
    }
    QString text;
};

} // namespace

class TestSystemTools : public QObject
{
    Q_OBJECT
private slots:
    void madeOnceThroughFactory();
    void resourceCache();
    void baseOperations();
    void linkHtml_data();
    void linkHtml();
    void openPath_data();
    void openPath();
    void openPathFailure();
    void showInFolder();
    void showInFolderFailure();
    void dayChange_data();
    void dayChange();
    void widgetUnderCursorBeforeAnyMouse();
    void cleanup();

private:
    UrlSink sink;
};

void TestSystemTools::cleanup()
{
    // URL handlers are global to the process. showInFolderFailure relies on this too: without a
    // handler for file it gets the failure it needs.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    sink.urls.clear();
}

// Runs first: nothing has asked for the services yet.
void TestSystemTools::madeOnceThroughFactory()
{
    QCOMPARE(app()->factoryCalls, 0);
    // Set up before the first instance() call, as that call selects the theme and so writes the
    // setting.
    QSignalSpy written(app()->settings(), &CSettingsStorage::lastStyleIdChanged);

    CSystemTools *tools = CSystemTools::instance();
    QVERIFY(dynamic_cast<TestUi *>(tools));
    QCOMPARE(tools->parent(), app());
    QCOMPARE(CSystemTools::instance(), tools);
    QCOMPARE(app()->systemTools(), tools);
    // Three requests by two routes, still one object.
    QCOMPARE(app()->factoryCalls, 1);
    QCOMPARE(TestUi::initStyleCalls, 1);

    QVERIFY(tools->style());
    QCOMPARE(tools->style()->parent(), tools);
    Cpalette *theme = CStyle::current();
    QCOMPARE(theme->styleId(), QStringLiteral("TestTheme"));
    QCOMPARE(theme->parent(), tools);

    // A single write: the base set-up that follows keeps the chosen theme.
    QCOMPARE(written.count(), 1);
    QSettings file(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    app()->settings()->sync();
    QCOMPARE(file.value(QStringLiteral("lastStyleId")).toString(), QStringLiteral("TestTheme"));

    const QFont font = QApplication::font();
    QCOMPARE(font.family(), QStringLiteral("Tahoma"));
    QCOMPARE(font.pixelSize(), 15);
    QCOMPARE(font.weight(), int(QFont::Normal));
}

void TestSystemTools::resourceCache()
{
    CSystemTools *tools = CSystemTools::instance();
    CResourceCache *cache = tools->resourceCache();
    QVERIFY(cache);
    QCOMPARE(tools->resourceCache(), cache);
    QCOMPARE(cache->parent(), tools);
    QCOMPARE(cache->base()->maxCost(), 50 * 1024);
}

void TestSystemTools::baseOperations()
{
    // A plain object of the base class beside the shared one, to see what a program gets that
    // overrides nothing. showUpdateMessage only has to return.
    CSystemTools tools;
    QCOMPARE(tools.defaultShadowType(), 1);
    QVERIFY(!tools.createMainWindowWidget());
    tools.showUpdateMessage(QStringLiteral("2.0"), QString(), QString());
    QVERIFY(tools.style());
    QVERIFY(tools.hoverLeaveWorkaround());
}

void TestSystemTools::linkHtml_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    // Bits, as the rows show: 1 drops the underline, 2 adds bold and 4 italic, so 7 is all of
    // them, with bold inside italic.
    QTest::addColumn<int>("flags");
    // An invalid colour asks for the theme's link colour.
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("html");

    QTest::newRow("theme colour")
        << "https://example.org/" << "Site" << 0 << QColor()
        << "<a href='https://example.org/' style='color: #123456; '>Site</a>";
    QTest::newRow("all flags")
        << "u" << "t" << 7 << QColor()
        << "<i><b><a href='u' style='color: #123456; text-decoration: none;'>t</a></b></i>";
    QTest::newRow("own colour, no underline")
        << "u" << "t" << 1 << QColor(Qt::red)
        << "<a href='u' style='color: #ff0000; text-decoration: none;'>t</a>";
    QTest::newRow("bold") << "u" << "t" << 2 << QColor(Qt::red)
                          << "<b><a href='u' style='color: #ff0000; '>t</a></b>";
    QTest::newRow("italic") << "u" << "t" << 4 << QColor(Qt::red)
                            << "<i><a href='u' style='color: #ff0000; '>t</a></i>";
    QTest::newRow("colour keeps no alpha") << "u" << "t" << 0 << QColor(1, 2, 3, 4)
                                           << "<a href='u' style='color: #010203; '>t</a>";
    // Outside text shows as it is and cannot leave the attribute.
    QTest::newRow("escaped")
        << "/tmp/a&b'<x>.png" << "a<b> & \"c\"" << 0 << QColor(Qt::red)
        << "<a href='/tmp/a&amp;b&#39;&lt;x&gt;.png' style='color: #ff0000; '>a&lt;b&gt; &amp; &quot;c&quot;</a>";
    // Chained QString::arg calls would take a %1 inside an inserted text for a marker of their own
    // and fill it; both texts must come out as they went in.
    QTest::newRow("placeholders in text are not filled")
        << "%4" << "%1" << 0 << QColor(Qt::red)
        << "<a href='%4' style='color: #ff0000; '>%1</a>";
}

void TestSystemTools::linkHtml()
{
    QFETCH(QString, url);
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QColor, color);
    QFETCH(QString, html);
    QCOMPARE(CSystemTools::instance()->linkHtml(url, text, flags, color), html);
}

void TestSystemTools::openPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QUrl>("url");

    const QString home = QDir::homePath();
    // The space in the name has to survive the way from path to URL.
    QFile file(home + QStringLiteral("/picture one.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QTest::newRow("absolute file") << file.fileName() << "file" << QUrl::fromLocalFile(file.fileName());
    // Resolved against the current folder, which openPath() sets to the home folder first.
    QTest::newRow("relative file") << "picture one.png" << "file" << QUrl::fromLocalFile(file.fileName());
    QTest::newRow("folder") << home << "file" << QUrl::fromLocalFile(home);
    QTest::newRow("web address") << "https://example.org/a b?q=1" << "https"
                                 << QUrl(QStringLiteral("https://example.org/a%20b?q=1"));
}

void TestSystemTools::openPath()
{
    QFETCH(QString, path);
    QFETCH(QString, scheme);
    QFETCH(QUrl, url);

    QVERIFY(QDir::setCurrent(QDir::homePath()));
    QDesktopServices::setUrlHandler(scheme, &sink, "open");
    CSystemTools *tools = CSystemTools::instance();
    QSignalSpy opened(tools, &CSystemTools::linkOpened);
    QVERIFY(tools->openPath(path));
    QCOMPARE(sink.urls, QList<QUrl>{url});
    QCOMPARE(opened.count(), 1);
    // The signal carries the path as given, not the resolved URL: for the relative row it is still
    // "picture one.png".
    QCOMPARE(opened.at(0).at(0).toString(), path);
}

void TestSystemTools::openPathFailure()
{
    CSystemTools *tools = CSystemTools::instance();
    QSignalSpy opened(tools, &CSystemTools::linkOpened);
    // The offscreen platform has no handler of its own.
    BoxCloser box;
    // The call blocks in the error box until BoxCloser sends Escape, and then returns false.
    QVERIFY(!tools->openPath(QStringLiteral("nosuchscheme:thing")));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(box.text, QStringLiteral("При открытии файла «nosuchscheme:thing» произошла ошибка"));
}

void TestSystemTools::showInFolder()
{
    CSystemTools *tools = CSystemTools::instance();
    QSignalSpy opened(tools, &CSystemTools::linkOpened);
    QSignalSpy failed(tools, &CSystemTools::shellExecuteFailed);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");

    // An empty path and a missing file are refused quietly: false, no signal, nothing opened.
    QVERIFY(!tools->showInFolder(QString()));
    QVERIFY(!tools->showInFolder(QDir::homePath() + QStringLiteral("/missing.png")));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(failed.count(), 0);
    QVERIFY(sink.urls.isEmpty());

    // A folder opens itself.
    const QString folder = QDir::homePath() + QStringLiteral("/shots");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(tools->showInFolder(folder));
    QCOMPARE(sink.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});

    // A file, with no file manager service: its folder opens.
    sink.urls.clear();
    // Characters that are special in HTML; the signal must give the name back unescaped.
    const QString file = folder + QStringLiteral("/a<b>&c.png");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(tools->showInFolder(file));
    QCOMPARE(sink.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
    QCOMPARE(opened.count(), 2);
    // The signal names the file although its folder was opened.
    QCOMPARE(opened.at(1).at(0).toString(), file);
    QCOMPARE(failed.count(), 0);
}

void TestSystemTools::showInFolderFailure()
{
    CSystemTools *tools = CSystemTools::instance();
    QSignalSpy opened(tools, &CSystemTools::linkOpened);
    QSignalSpy failed(tools, &CSystemTools::shellExecuteFailed);
    const QString file = QDir::homePath() + QStringLiteral("/lonely.png");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    BoxCloser box;
    // The file exists but cannot be shown, since cleanup() has removed the handler. Unlike a
    // missing file, this brings a box and shellExecuteFailed.
    QVERIFY(!tools->showInFolder(file));
    QVERIFY(box.text.contains(QStringLiteral("lonely.png")));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), file);
    QVERIFY(failed.at(0).at(1).toInt() <= 32);
}

void TestSystemTools::dayChange_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("wait");
    const QDate day(2026, 3, 14);
    // The target is one minute past the next midnight: from 23:59 that is 1 + 1 minutes, 120000
    // ms. UTC keeps the days at 24 hours, with no daylight saving change.
    QTest::newRow("23:59") << QDateTime(day, QTime(23, 59), Qt::UTC) << qint64(2 * 60 * 1000);
    // Midnight already belongs to the new day, so the wait goes on to the next one: 86400000 +
    // 60000 ms.
    QTest::newRow("midnight") << QDateTime(day, QTime(0, 0), Qt::UTC) << qint64(24 * 3600 * 1000 + 60 * 1000);
    QTest::newRow("00:00:30") << QDateTime(day, QTime(0, 0, 30), Qt::UTC) << qint64(24 * 3600 * 1000 + 30 * 1000);
    QTest::newRow("00:01") << QDateTime(day, QTime(0, 1), Qt::UTC) << qint64(24 * 3600 * 1000);
    QTest::newRow("noon and a half second")
        << QDateTime(day, QTime(12, 0, 0, 500), Qt::UTC) << qint64(12 * 3600 * 1000 + 60 * 1000 - 500);
    // 1 ms to midnight plus the minute, across month and year: 60001 ms.
    QTest::newRow("end of year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)
                                 << qint64(60 * 1000 + 1);
}

void TestSystemTools::dayChange()
{
    QFETCH(QDateTime, now);
    QFETCH(qint64, wait);
    QCOMPARE(CSystemTools::msecsUntilDayChange(now), wait);
}

void TestSystemTools::widgetUnderCursorBeforeAnyMouse()
{
    // Being shown is not enough to count as under the cursor.
    QWidget widget;
    widget.show();
    QVERIFY(!CSystemTools::instance()->widgetUnderCursor());
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ServicesTest"));
    auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    // The theme choice is stored here, so the settings have to be in place before a test calls
    // instance(). main() itself must not call it, or the first test would find factoryCalls at 1.
    app.setSettings(settings);
    TestSystemTools test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_csystemtools.moc"
