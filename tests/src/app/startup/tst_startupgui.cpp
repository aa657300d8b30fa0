/*
 * Starts a probe program as a child process and checks the report lines it prints while it starts
 * up, opens pictures, hands over to a running instance and closes. Tests create Probe objects,
 * send them commands on standard input and read the answers from standard output. Probe keeps the
 * lines in the order they came: waitFor moves forward through them and so checks order, while has
 * searches them all. Tests and probes share the home and configuration folders, so what one run
 * leaves there the next one sees unless it is cleared.
 */
#include "app/recentsmodel.h"
#include "tools/util.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <QtTest>

namespace {

const QString probeProgram = QStringLiteral(STARTUP_PROBE);
const QString version = QStringLiteral("1.1.3");
constexpr int patience = 60000;

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Vorlin Photo Editor");
}

QString picturesFolder()
{
    const QString folder = QDir::homePath() + QStringLiteral("/Pictures/shots");
    QDir().mkpath(folder);
    return folder;
}

// A small landscape: sky, sun and a hill, in the colours given.
QString writePicture(const QString &name, QSize size, QColor sky, QColor hill)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky.lighter(150));
    gradient.setColorAt(1, sky);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xD0, 0x40));
    painter.drawEllipse(QPointF(size.width() * 0.7, size.height() * 0.3), size.height() * 0.12, size.height() * 0.12);
    painter.setBrush(hill);
    // Wider than the picture and reaching below it, so only a curved top shows: at 1600 x 1000 it
    // starts at x -320, is 2240 wide and spans y 600 to 1600.
    painter.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.6, size.width() * 1.4, size.height()));
    painter.end();
    const QString path = picturesFolder() + QLatin1Char('/') + name;
    // The suffix of the name picks the file format, so names such as phone.heic and web.webp need
    // an image plugin that can write them.
    image.save(path);
    return path;
}

int indexOf(const QStringList &lines, const QString &start)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(start))
            return i;
    }
    return -1;
}

// One run of the probe: its report lines, read as they come.
class Probe
{
public:
    explicit Probe(const QStringList &arguments, const QString &now = QString(), const QString &splashShot = QString(),
                   const QStringList &variables = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each entry is split at its first '=' only, so a value may hold further ones. "LANGUAGE="
        // sets the variable to an empty value rather than removing it.
        for (const QString &variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        if (!now.isEmpty())
            environment.insert(QStringLiteral("PROBE_NOW"), now);
        if (!splashShot.isEmpty())
            environment.insert(QStringLiteral("PROBE_SPLASH_SHOT"), splashShot);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setReadChannel(QProcess::StandardOutput);
        connect();
        m_process.start(probeProgram, arguments);
    }
    // A failed check returns from the test at once, perhaps with the probe still running. It is
    // ended here because a leftover instance could take the next test's probe for a second start.
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for a line that starts with text, after the lines already waited for.
    QString waitFor(const QString &text, int timeout = patience)
    {
        QElapsedTimer clock;
        clock.start();
        // Lines passed over without a match are used up too, as m_next never goes back. After
        // waitFor("main window shown") an earlier "splash shown" can no longer be found here, only
        // through has or lines.
        for (;;) {
            readLines();
            for (; m_next < m_lines.size(); ++m_next) {
                if (m_lines.at(m_next).startsWith(text))
                    return m_lines.at(m_next++);
            }
            // The scan above comes before this check, so lines already received from an ended
            // probe are still found. startUpAndTearDown depends on it when it waits for "teardown"
            // after finish.
            if (clock.hasExpired(timeout) || m_process.state() == QProcess::NotRunning) {
                readLines();
                qWarning().noquote() << "waited for" << text << "in" << m_lines;
                return QString();
            }
            // Waits in short slices, so that the time limit and the end of the process are noticed
            // even if no output comes. The call also runs the process's input and output without
            // an event loop.
            m_process.waitForReadyRead(100);
        }
    }

    // Waits for a line that starts with text, wherever it came.
    bool has(const QString &text, int timeout = patience)
    {
        QElapsedTimer clock;
        clock.start();
        // Leaves m_next alone, so a call here doesn't change what a later waitFor can find.
        while (indexOf(lines(), text) < 0) {
            if (clock.hasExpired(timeout) || m_process.state() == QProcess::NotRunning) {
                qWarning().noquote() << "waited for" << text << "in" << m_lines;
                return indexOf(lines(), text) >= 0;
            }
            m_process.waitForReadyRead(100);
        }
        return true;
    }

    // The newline ends the command. QProcess may hold the bytes until a later wait runs its
    // output, so each send is followed by waitFor or finish.
    void send(const QString &command) { m_process.write((command + QLatin1Char('\n')).toUtf8()); }

    // Gives the exit code, or a negative number that can't be mistaken for the expected 0 or 1: -1
    // when the wait for the end fails, -2 when the process crashed.
    int finish()
    {
        if (!m_process.waitForFinished(patience)) {
            qWarning().noquote() << "still running after" << lines();
            return -1;
        }
        readLines();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }

    QString errors() const { return m_errors; }

    QStringList lines()
    {
        readLines();
        return m_lines;
    }

private:
    void connect()
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] {
            const QByteArray text = m_process.readAllStandardError();
            m_errors += QString::fromUtf8(text);
            // The probe's warnings stay visible in the test log.
            std::fputs(text.constData(), stderr);
        });
    }
    // Takes whole lines only: half a line stays in the process's buffer until its newline comes.
    // Trimming removes the line end and also outer spaces, so expected texts can't end in one.
    void readLines()
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QStringList m_lines;
    QString m_errors;
    int m_next = 0;
};

QVariant storedFirstRun()
{
    QSettings stored(configFolder() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    return stored.value(QStringLiteral("FirstRun"));
}

} // namespace

class TestStartupGui : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startUpAndTearDown_data();
    void startUpAndTearDown();
    void fileArgument_data();
    void fileArgument();
    void secondStartHandsOver();
    void noFilterEngineEndsTheStartUp();
    void qtDialogsSpeakRussianInAnEnglishSystem();
};

// Runs before every test and every data row. Removing the whole folder takes the settings and the
// recent list with it. Pictures lie elsewhere and stay, which matters because the _data functions
// write theirs before this runs.
void TestStartupGui::init()
{
    QDir(configFolder()).removeRecursively();
}

// The two moments are one second apart, so the rows pin the limit itself: midnight already counts
// as past it.
void TestStartupGui::startUpAndTearDown_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("reporter");
    QTest::newRow("before the cut-off") << "2026-10-14T23:59:59" << true;
    QTest::newRow("at the cut-off") << "2026-10-15T00:00:00" << false;
}

void TestStartupGui::startUpAndTearDown()
{
    QFETCH(QString, now);
    QFETCH(bool, reporter);

    QVERIFY(QDir().mkpath(configFolder()));
    {
        // The block destroys this model before the file is read again, by the check below and then
        // by the probe, so the entries must have reached the disk.
        RecentsModel recents(configFolder() + QStringLiteral("/recentlist.dat"), 10);
        recents.add(writePicture("harbour.jpg", QSize(1600, 1000), QColor(0x3A, 0x7B, 0xD5), QColor(0x2E, 0x6B, 0x3A)), true);
        recents.add(writePicture("meadow.png", QSize(900, 1200), QColor(0x7F, 0xB8, 0xE8), QColor(0x6A, 0xA8, 0x2C)), true);
        recents.add(writePicture("holiday.2024.png", QSize(1200, 800), QColor(0xE8, 0x8B, 0x3C), QColor(0x8C, 0x5A, 0x2B)), true);
    }
    QCOMPARE(RecentsModel(configFolder() + QStringLiteral("/recentlist.dat"), 10).files().size(), 3);
    const QString tag = reporter ? QStringLiteral("before") : QStringLiteral("after");
    const QString shots = QStringLiteral(SCREENSHOT_DIR);
    QDir().mkpath(shots);

    Probe probe({}, now, shots + QStringLiteral("/startup-splash-%1.png").arg(tag));
    QCOMPARE(probe.waitFor("reporter"), reporter ? QString("reporter installed") : QString("reporter not installed"));
    QVERIFY(!probe.waitFor("splash shown").isEmpty());
    QVERIFY(!probe.waitFor("splash bar moving").isEmpty());
    QCOMPARE(probe.waitFor("main window shown"),
             QString("main window shown page=HomePage title=Ворлин Фото Редактор ") + version);
    // The test leaves open whether this line comes before or after "main window shown", hence has.
    QVERIFY(probe.has("splash gone"));
    probe.send("screenshot " + shots + QStringLiteral("/startup-home-%1.png").arg(tag));
    QCOMPARE(probe.waitFor("screenshot"), QString("screenshot saved"));

    probe.send("close");
    QCOMPARE(probe.waitFor("close"), QString("closed"));
    QCOMPARE(probe.finish(), 0);
    // The reporter goes with the application, before the settings storage
    // writes "FirstRun" when it goes last.
    QCOMPARE(probe.waitFor("teardown"), QString("teardown reporter=removed firstRun=absent"));
    // Values read from an INI file come back as text, so a stored false is the string "false".
    QCOMPARE(storedFirstRun(), QVariant("false"));
}

void TestStartupGui::fileArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("opened");
    const QString picture = writePicture("pier.png", QSize(320, 200), Qt::darkCyan, Qt::darkGreen);
    QFile text(picturesFolder() + "/notes.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    QTest::newRow("picture") << picture << true;
    QTest::newRow("phone's picture") << writePicture("phone.heic", QSize(320, 200), Qt::darkCyan, Qt::darkGreen)
                                     << true;
    QTest::newRow("web picture") << writePicture("web.webp", QSize(320, 200), Qt::darkCyan, Qt::darkGreen) << true;
    QTest::newRow("missing picture") << picturesFolder() + "/gone.png" << false;
    QTest::newRow("not a picture") << text.fileName() << false;
}

void TestStartupGui::fileArgument()
{
    QFETCH(QString, argument);
    QFETCH(bool, opened);

    Probe probe({argument});
    const QString shown = probe.waitFor("main window shown");
    QVERIFY(!shown.isEmpty());
    const QStringList before = probe.lines();
    const int shownAt = indexOf(before, "main window shown");
    // The splash must be reported before the main window exactly when no picture opens. With a
    // picture, a missing splash gives -1, hence false, which equals !opened. The indexes are
    // compared because the snapshot may already hold lines that came after the window.
    QCOMPARE(indexOf(before, "splash shown") >= 0 && indexOf(before, "splash shown") < shownAt, !opened);
    if (opened) {
        QVERIFY2(indexOf(before, "gallery " + argument) >= 0, qPrintable(before.join('\n')));
        QVERIFY(shown.startsWith("main window shown page=LibraryPage"));
    } else {
        QVERIFY(shown.startsWith("main window shown page=HomePage"));
        QVERIFY(probe.has("splash gone"));
    }
    probe.send("close");
    QCOMPARE(probe.waitFor("close"), QString("closed"));
    QCOMPARE(probe.finish(), 0);
    // Looks at the complete output once the probe has ended, so a gallery opened late for a
    // rejected argument would be caught as well.
    QCOMPARE(indexOf(probe.lines(), "gallery") >= 0, opened);
}

void TestStartupGui::secondStartHandsOver()
{
    // A phone's picture.
    const QString first = writePicture("first.heic", QSize(300, 200), Qt::blue, Qt::green);
    const QString second = writePicture("second.png", QSize(300, 200), Qt::red, Qt::yellow);
    const QString text = picturesFolder() + "/readme.txt";
    QFile(text).open(QIODevice::WriteOnly);

    Probe running({});
    QVERIFY(running.has("splash gone"));
    // Hidden, so that a later "window active" must come from the hand-over.
    running.send("hide");
    QVERIFY(!running.waitFor("hidden").isEmpty());

    // Only the first argument that reads as a picture is handed over.
    Probe handOver({text, picturesFolder() + "/missing.jpg", first, second});
    // The second probe ends by itself with 0, without a close command. The running one then has to
    // report gallery, page and active window in this order. The text file holds no picture and
    // missing.jpg doesn't exist, so first.heic is the one.
    QCOMPARE(handOver.finish(), 0);
    QCOMPARE(running.waitFor("gallery"), "gallery " + first);
    QVERIFY(!running.waitFor("page LibraryPage").isEmpty());
    QVERIFY(!running.waitFor("window active").isEmpty());

    // Without a picture the window only comes to the front.
    running.send("hide");
    QVERIFY(!running.waitFor("hidden").isEmpty());
    Probe bare({});
    QCOMPARE(bare.finish(), 0);
    QVERIFY(!running.waitFor("window active").isEmpty());
    QVERIFY(bare.lines().isEmpty());

    running.send("close");
    QCOMPARE(running.finish(), 0);
    // One gallery line in the whole run: neither second.png nor the bare start caused another.
    QCOMPARE(running.lines().filter(QRegularExpression("^gallery")).size(), 1);
}

void TestStartupGui::noFilterEngineEndsTheStartUp()
{
    Probe probe({}, QString(), QString(), {"PROBE_NO_OPENGL=1", "EDITOR_NO_UI=1"});
    QCOMPARE(probe.finish(), 1);
    QVERIFY2(probe.errors().contains("Error: OpenGl initialization error!"), qPrintable(probe.errors()));
    // No event loop: nothing but the start screen was ever shown.
    QCOMPARE(indexOf(probe.lines(), "main window shown"), -1);
    QCOMPARE(probe.lines().filter("teardown").size(), 1);
}

void TestStartupGui::qtDialogsSpeakRussianInAnEnglishSystem()
{
    // An English system; the fresh home folder has no desktop folder. A
    // picture there shows its size and date in the dialog's list.
    const QString picture = QDir::home().filePath(QStringLiteral("shot.png"));
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    const QFileInfo file(picture);
    QVERIFY(file.size() > 0);
    Probe probe({}, QString(), QString(), {"LANG=C", "LC_ALL=C", "LANGUAGE="});
    QVERIFY(probe.has("splash gone"));
    probe.send("open");
    const QString shown = probe.waitFor("file dialog");
    QVERIFY(!shown.isEmpty());
    // It starts in a folder that exists, with no name typed in.
    QVERIFY2(shown.startsWith("file dialog name=[] "), qPrintable(shown));
    // Among its parts the line holds folder=[path], files=[cells parted by tabs] and, last,
    // texts=A|B|C. After the split each text is compared whole, so "Open" wouldn't match a longer
    // label that contains it.
    const QStringList texts = shown.section(" texts=", 1).split('|');
    for (const char *russian : {"Перейти к:", "Имя файла:", "Типы файлов:", "Открыть", "Отмена"})
        QVERIFY2(texts.contains(QString::fromUtf8(russian)), qPrintable(shown));
    for (const char *english : {"Look in:", "File name:", "Files of type:", "Open", "Cancel"})
        QVERIFY2(!texts.contains(QString::fromUtf8(english)), qPrintable(shown));

    QCOMPARE(shown.section(" folder=[", 1).section("] ", 0, 0), QDir::homePath());
    const QStringList row = shown.section(" files=[", 1).section("] texts=", 0, 0).split('\t');
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Below a kilobyte, the unit in the form the number asks, not Qt's "байты".
    QVERIFY(file.size() < 1024);
    // The whole list is compared, so the dialog must show these three cells and no more. The
    // expected size and date are taken from the file itself.
    QCOMPARE(row, QStringList({"shot.png", Util::byteCountText(file.size()),
                               russian.toString(file.lastModified(), QLocale::ShortFormat)}));
    // The home folder outlives this test, and init clears only the configuration folder.
    QFile::remove(picture);
    probe.send("close");
    QCOMPARE(probe.waitFor("close"), QString("closed"));
    QCOMPARE(probe.finish(), 0);
}

QTEST_MAIN(TestStartupGui)
#include "tst_startupgui.moc"
