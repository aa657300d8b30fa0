// The program's own executable, one instance, handed picture after picture
// through the single-instance channel, as a desktop does when files are
// opened with it. What its gallery shows is read from the probe file the
// program writes when EDITOR_TEST_PROBE names one.

#include "brokenpictures.h"
#include "programprocess.h"

#include "uilib/singleapp/singleinstancechannel.h"

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int answerTimeoutMs = 60000;
// One broken picture in this many comes from a start of the program; the
// others the test hands over itself, as a start would (a start under the
// sanitizers takes seconds).
constexpr int startEvery = 20;

QString forwardedPicture(const QTemporaryDir &dir, const QString &name, const QColor &colour)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

} // namespace

class ForwardedPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void brokenPicturesInOneInstance();
    void rapidStartsReachOneInstance();

private:
    QString m_probe;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void ForwardedPictures::init()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::home().filePath("forwarded-XXXXXX"));
    // Short: local socket paths are limited to 108 bytes.
    m_runtime = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/rtf-XXXXXX"));
    QVERIFY(m_dir->isValid() && m_runtime->isValid());
    m_probe = m_dir->filePath("probe.txt");
}

void ForwardedPictures::cleanup()
{
    for (auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    m_processes.clear();
}

void ForwardedPictures::brokenPicturesInOneInstance()
{
    const QStringList broken = BrokenPictures::make(m_dir->filePath("broken"));
    QCOMPARE(broken.size(), 200);
    const QString first = forwardedPicture(*m_dir, "first.png", Qt::darkCyan);
    const QString last = forwardedPicture(*m_dir, "last.png", Qt::darkMagenta);
    const QProcessEnvironment env = ProgramProcess::environment(m_probe, m_runtime->path());

    m_processes.push_back(std::make_unique<QProcess>());
    QProcess &program = *m_processes.back();
    ProgramProcess::start(program, env, first);
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(ProgramProcess::probeHas(m_probe, {"viewer", first, "picture"}), answerTimeoutMs);

    // The same channel and wire a later start uses, on the program's key.
    SingleInstanceChannel channel(SingleInstanceChannel::keyFor(QFileInfo(EDITOR_PROGRAM).canonicalFilePath()),
                                  m_runtime->path());
    QVERIFY(!channel.isPrimary());

    QSet<QString> handed;
    for (int i = 0; i < broken.size(); ++i) {
        const QString &path = broken.at(i);
        if (i % startEvery == 0) {
            QProcess later;
            ProgramProcess::start(later, env, path);
            QVERIFY(later.waitForFinished(answerTimeoutMs));
            // The running instance acknowledged the start, so it answers.
            QVERIFY2(later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0, qPrintable(path));
            // A start hands over only what looks like a picture.
            if (!QImageReader(path).canRead())
                continue;
        } else {
            QVERIFY2(channel.send(path, answerTimeoutMs), qPrintable(path));
        }
        handed << path;
        // What the gallery is given opens, with the error text instead of a picture.
        QTRY_VERIFY2_WITH_TIMEOUT(ProgramProcess::probeHas(m_probe, {"viewer", path, "error"}),
                                  qPrintable(path), answerTimeoutMs);
        QVERIFY2(program.state() == QProcess::Running, qPrintable(path + "\n" + program.readAll()));
    }
    // Each kind of broken file got as far as the viewer.
    for (const char *kind : {"/truncated-", "/scrambled-", "/lying-"}) {
        QVERIFY2(std::any_of(handed.cbegin(), handed.cend(), [kind](const QString &path) { return path.contains(kind); }),
                 kind);
    }

    // Still working: a sound picture after them all is shown as one.
    QProcess later;
    ProgramProcess::start(later, env, last);
    QVERIFY(later.waitForFinished(answerTimeoutMs));
    QCOMPARE(later.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramProcess::probeHas(m_probe, {"viewer", last, "picture"}), answerTimeoutMs);

    QSet<QString> received;
    for (const QStringList &line : ProgramProcess::probeLines(m_probe)) {
        if (line.value(0) == "received" && line.value(1) != first && line.value(1) != last)
            received << line.value(1);
    }
    QCOMPARE(received, handed);
    QCOMPARE(program.state(), QProcess::Running);
    const QString report = ProgramProcess::sanitizerReport(program.readAll());
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void ForwardedPictures::rapidStartsReachOneInstance()
{
    // Each start in the folder of its picture, naming it by its bare name:
    // the running instance works in another folder.
    constexpr int starts = 20;
    QStringList pictures;
    for (int i = 0; i < starts; ++i) {
        const QString folder = m_dir->filePath(QStringLiteral("start%1").arg(i));
        QVERIFY(QDir().mkpath(folder));
        QImage image(160 + i, 120, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 17, 200, 200));
        QVERIFY(image.save(QDir(folder).filePath("picture.png")));
        pictures << QDir(folder).filePath("picture.png");
    }
    const QProcessEnvironment env = ProgramProcess::environment(m_probe, m_runtime->path());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < starts; ++i) {
        m_processes.push_back(std::make_unique<QProcess>());
        ProgramProcess::start(*m_processes.back(), env, "picture.png", QFileInfo(pictures.at(i)).path());
    }

    // All but one hand their picture over and end; one runs on.
    QTRY_VERIFY_WITH_TIMEOUT(std::count_if(m_processes.cbegin(), m_processes.cend(), [](const auto &process) {
                                 return process->state() == QProcess::NotRunning;
                             }) == starts - 1,
                             2 * answerTimeoutMs);
    QProcess *running = nullptr;
    for (const auto &process : m_processes) {
        if (process->state() == QProcess::NotRunning) {
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QVERIFY2(process->exitCode() == 0, process->readAll().constData());
        } else {
            running = process.get();
        }
    }
    QVERIFY(running);
    qInfo("All but one ended %lld ms after the starts", clock.elapsed());

    const auto receivedAll = [&] {
        QSet<QString> received;
        for (const QStringList &line : ProgramProcess::probeLines(m_probe)) {
            if (line.value(0) == "received")
                received << QFileInfo(line.value(1)).absoluteFilePath();
        }
        return received;
    };
    const QSet<QString> expected(pictures.cbegin(), pictures.cend());
    // On failure: what is missing or extra, and what the instance said.
    const auto difference = [&] {
        const QSet<QString> got = receivedAll();
        QStringList text{QStringLiteral("missing: ") + QStringList((expected - got).values()).join(", "),
                         QStringLiteral("extra: ") + QStringList((got - expected).values()).join(", "),
                         QStringLiteral("running instance: ")
                             + QString::fromLocal8Bit(running->peek(running->bytesAvailable()))};
        return text.join('\n');
    };
    QTRY_VERIFY2_WITH_TIMEOUT(receivedAll() == expected, qPrintable(difference()), answerTimeoutMs);
    qInfo("Every picture received %lld ms after the starts", clock.elapsed());
    QCOMPARE(running->state(), QProcess::Running);
    const QString report = ProgramProcess::sanitizerReport(running->readAll());
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

QTEST_GUILESS_MAIN(ForwardedPictures)

#include "tst_forwardedpictures.moc"
