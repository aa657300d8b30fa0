#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <signal.h>

namespace {

const QString editor = QStringLiteral(EDITOR_EXECUTABLE);

// True once a running instance listens: its socket sits beside the lock file.
bool instanceListens()
{
    const QDir runtime(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    const QStringList entries = runtime.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!entry.endsWith(QLatin1String(".lock")))
            return true;
    }
    return false;
}

int secondStart(const QString &argument, qint64 *elapsed)
{
    QElapsedTimer clock;
    clock.start();
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(editor, {argument});
    if (!second.waitForFinished(60000))
        return -1;
    *elapsed = clock.elapsed();
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOver();
};

void TestStartup::secondStartHandsOver()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/Vorlin Photo Editor");
    // The update check stays off: the test talks to nothing outside.
    QVERIFY(QDir().mkpath(folder));
    QSettings(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat).setValue("updateCheckerEnabled", false);
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    // In a session of its own, as it is stopped below: the kernel hangs up a
    // stopped process once another exit leaves its process group orphaned.
    // setsid runs the editor in its own process, so the process id stays the editor's.
    first.start(QStringLiteral("setsid"), QStringList(editor));
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), 30000);

    qint64 elapsed = 0;
    QCOMPARE(secondStart(QStringLiteral("/home/пользователь/Фото.jpg"), &elapsed), 0);
    // Only the running instance owns the settings file, and writes "FirstRun"
    // when it ends: a second start that opened it would have left it there.
    QVERIFY(!QSettings(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat).contains("FirstRun"));

    const pid_t pid = pid_t(first.processId());
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    QCOMPARE(secondStart(QStringLiteral("x.jpg"), &elapsed), 1);
    QVERIFY2(elapsed >= 4900, qPrintable(QString::number(elapsed)));
    ::kill(pid, SIGCONT);

    first.kill();
    QVERIFY(first.waitForFinished());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
