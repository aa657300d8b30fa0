/*
 * Checks the crash reporter from two sides. Inside the test process it installs and removes the
 * reporter, compares snapshots of the signal and terminate handlers taken around that, and calls
 * the crash callback directly. Real crashes happen in a helper process: runHelper gives it a date
 * and a way to end, then collects its exit status, its output and the report files from a
 * temporary configuration folder. The date decides through CrashReporterGate whether the helper
 * installs the reporter at all. A test that installs here also uninstalls before it deletes the
 * holder, so the next one starts from the handlers it expects.
 */
#include "app/crash/crashreporter.h"
#include "app/crash/crashreportergate.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <exception>

namespace {

// The index into this list is also the index into Handlers::actions, and the loops there run to a
// literal 5, so a change in length has to be made in those places too.
constexpr int caughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// A snapshot of the process-wide handlers. Two of them compare equal only if nothing was left
// behind between them.
struct Handlers
{
    void *actions[5];
    std::terminate_handler terminate;

    // With a null new action sigaction only reads, so taking a snapshot changes nothing.
    static Handlers current()
    {
        Handlers handlers;
        for (int i = 0; i < 5; ++i) {
            struct sigaction action = {};
            ::sigaction(caughtSignals[i], nullptr, &action);
            // The two handler members may share storage, and SA_SIGINFO tells which one is in use,
            // so only that one is read.
            handlers.actions[i] = (action.sa_flags & SA_SIGINFO) ? reinterpret_cast<void *>(action.sa_sigaction)
                                                                 : reinterpret_cast<void *>(action.sa_handler);
        }
        handlers.terminate = std::get_terminate();
        return handlers;
    }
    bool operator==(const Handlers &other) const
    {
        return std::equal(actions, actions + 5, other.actions) && terminate == other.terminate;
    }
};

// SA_ONSTACK is a flag of the single signal, so one handler installed without it is enough to
// return false. Only the flag is looked at, not the stack itself.
bool allOnAlternateStack()
{
    for (int signal : caughtSignals) {
        struct sigaction action = {};
        ::sigaction(signal, nullptr, &action);
        if (!(action.sa_flags & SA_ONSTACK))
            return false;
    }
    return true;
}

// One run of the helper with a configuration folder of its own.
struct HelperRun
{
    // These defaults are what a helper that never finished returns. Its empty output matches
    // neither "installed" nor "not installed", so the callers' first comparison fails.
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QByteArray output;
    QStringList reports;
};

HelperRun runHelper(const QString &now, const QString &kind)
{
    // The folder is deleted when this function returns, which is why the reports are handed back
    // as text and not as paths. Being new for each run, it cannot hold reports of an earlier one.
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // The sanitizers keep out of the way: the signals are the reporter's.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS"))
                   + QStringLiteral(":handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(CRASH_HELPER), {now, kind});
    HelperRun run;
    // False as well when the helper could not be started, not only after the 60 seconds.
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus();
    // After a crash this holds the number of the signal and not an exit code; crashLeavesReport
    // relies on that.
    run.code = process.exitCode();
    run.output = process.readAllStandardOutput().trimmed();
    // The folder is named after the application name the helper sets on QCoreApplication, not
    // after the shorter one it passes to installCrashReporter, which appears inside the report.
    const QDir folder(config.filePath(QStringLiteral("Vorlin Photo Editor")));
    for (const QString &name : folder.entryList({QStringLiteral("crash-*.txt")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            run.reports.append(QString::fromUtf8(file.readAll()));
    }
    return run;
}

} // namespace

class TestCrashReporter : public QObject
{
    Q_OBJECT

private slots:
    void installsWithConfiguration_data();
    void installsWithConfiguration();
    void callbackAsksForScreenshot_data();
    void callbackAsksForScreenshot();
    void failedInstallIsSilent();
    void cutOffDate_data();
    void cutOffDate();

    // From here on the crashes are real, so they take place in the helper: a fatal signal in this
    // process would end the test run.
    void crashLeavesReport_data();
    void crashLeavesReport();
    void noReporterAfterCutOff_data();
    void noReporterAfterCutOff();
};

void TestCrashReporter::installsWithConfiguration_data()
{
    QTest::addColumn<bool>("noUserInterface");
    QTest::addColumn<unsigned int>("flags");

    // The two values differ in the bit 0x2000 alone, which is set when there is no user interface.
    QTest::newRow("no user interface") << true << 0x606000u;
    QTest::newRow("with user interface") << false << 0x604000u;
}

void TestCrashReporter::installsWithConfiguration()
{
    QFETCH(bool, noUserInterface);
    QFETCH(unsigned int, flags);

    const Handlers before = Handlers::current();
    CrashReporterConfig *holder = nullptr;
    CrashReporterConfig *&result = installCrashReporter(holder, QStringLiteral("V Photo Editor"),
                                                        QStringLiteral("1.1.3"), noUserInterface);
    // Comparing addresses shows that the call returns the caller's own pointer by reference, not a
    // copy of it.
    QCOMPARE(&result, &holder);
    QVERIFY(holder);
    QVERIFY(CrashKit::isInstalled());

    const CrashKitInstallInfo &info = holder->info;
    QCOMPARE(info.size, 184u);
    QCOMPARE(QString::fromWCharArray(info.applicationName), QStringLiteral("V Photo Editor"));
    QCOMPARE(QString::fromWCharArray(info.applicationVersion), QStringLiteral("1.1.3"));
    // Only the scheme and the path are pinned down; another host would still pass.
    const QUrl reportUrl(QString::fromWCharArray(info.reportUrl));
    QCOMPARE(reportUrl.scheme(), QStringLiteral("https"));
    QCOMPARE(reportUrl.path(), QStringLiteral("/index.php"));
    QCOMPARE(info.priorities[0], 1);
    QCOMPARE(info.priorities[1], -1);
    QCOMPARE(info.priorities[2], -1);
    QCOMPARE(info.flags, flags);
    QCOMPARE(QString::fromWCharArray(info.privacyPolicyUrl), QString());
    QCOMPARE(info.minidumpType, 0x1974u);
    // The state right after installing: a screenshot is wanted, and not as JPEG. The helper leaves
    // it so, which gives the "flags 0" in its reports.
    QVERIFY(holder->screenshot);
    QVERIFY(!holder->jpeg);

    // Every fatal signal and std::terminate lead to the reporter, on its own stack.
    const Handlers installed = Handlers::current();
    // Compared one by one, since a plain inequality of the snapshots would already hold if a
    // single handler had changed.
    for (int i = 0; i < 5; ++i)
        QVERIFY(installed.actions[i] != before.actions[i]);
    QVERIFY(installed.terminate != before.terminate);
    QVERIFY(allOnAlternateStack());

    // Removed, everything is as it was.
    uninstallCrashReporter();
    QVERIFY(!CrashKit::isInstalled());
    QVERIFY(Handlers::current() == before);
    // Uninstalling does not free the configuration; it belongs to whoever holds the pointer.
    delete holder;
}

void TestCrashReporter::callbackAsksForScreenshot_data()
{
    QTest::addColumn<bool>("screenshot");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<unsigned int>("flags");

    QTest::newRow("screenshot") << true << false << 0u;
    QTest::newRow("screenshot as jpeg") << true << true << 8u;
    // The flags of this row are not compared, as nothing is requested.
    QTest::newRow("no screenshot") << false << false << 0u;
}

void TestCrashReporter::callbackAsksForScreenshot()
{
    QFETCH(bool, screenshot);
    QFETCH(bool, jpeg);
    QFETCH(unsigned int, flags);

    CrashReporterConfig *holder = nullptr;
    installCrashReporter(holder, QStringLiteral("V Photo Editor"), QStringLiteral("1.1.3"), true);
    QVERIFY(CrashKit::isInstalled());
    holder->screenshot = screenshot;
    holder->jpeg = jpeg;
    // The callback is called as an ordinary function with a made-up crash, so no signal is raised
    // and the request it leaves behind can be read afterwards.
    const CrashKitCrashInfo info{SIGSEGV};
    QCOMPARE(crashCallback(&info, &holder), CrashKit::continueDefault);
    const CrashKitScreenshotRequest request = CrashKit::screenshotRequest();
    QCOMPARE(request.requested, screenshot);
    if (screenshot) {
        QCOMPARE(request.flags, flags);
        QCOMPARE(request.quality, 75);
    }
    uninstallCrashReporter();
    delete holder;
}

void TestCrashReporter::failedInstallIsSilent()
{
    // The user folder cannot be made: its parent is a file.
    QTemporaryDir dir;
    // A plain file stands where the configuration folder would be, so no folder can be created
    // below it.
    QFile blocker(dir.filePath(QStringLiteral("config")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toLocal8Bit());

    const Handlers before = Handlers::current();
    CrashReporterConfig *holder = nullptr;
    installCrashReporter(holder, QStringLiteral("V Photo Editor"), QStringLiteral("1.1.3"), true);
    // Put back before the first check, because a failing check returns from the function at once
    // and would leave the variable changed for the later tests.
    qputenv("XDG_CONFIG_HOME", saved);

    // The holder is filled even though the installation failed, so it still has to be deleted.
    // There is nothing to uninstall.
    QVERIFY(holder);
    QVERIFY(!CrashKit::isInstalled());
    QVERIFY(Handlers::current() == before);
    wchar_t error[CrashKit::errorTextSize];
    QVERIFY(CrashKit::lastErrorMessage(error, CrashKit::errorTextSize) > 0);
    delete holder;
}

void TestCrashReporter::cutOffDate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("open");

    // The cut-off day itself is already closed: 23:59:59.999 on the 14th is open, and 00:00 on the
    // 15th, one millisecond later, is not.
    const QDate cutOff(2026, 10, 15);
    QTest::newRow("a year before") << QDateTime(QDate(2025, 10, 15), QTime(12, 0)) << true;
    QTest::newRow("last millisecond") << QDateTime(cutOff.addDays(-1), QTime(23, 59, 59, 999)) << true;
    QTest::newRow("midnight of the day") << QDateTime(cutOff, QTime(0, 0)) << false;
    QTest::newRow("later that day") << QDateTime(cutOff, QTime(15, 30)) << false;
    QTest::newRow("years later") << QDateTime(QDate(2031, 1, 1), QTime(0, 0)) << false;
}

void TestCrashReporter::cutOffDate()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, open);

    CrashReporterGate::setClock([now] { return now; });
    QCOMPARE(CrashReporterGate::isOpen(), open);
    // An empty clock brings back the system time. The clock is shared by the whole process, so a
    // fixed one would carry over into later tests. The expected value is computed from the current
    // date, so this check holds after the cut-off as well.
    CrashReporterGate::setClock(CrashReporterGate::Clock());
    QCOMPARE(CrashReporterGate::isOpen(), QDateTime::currentDateTime() < CrashReporterGate::cutOff());
}

void TestCrashReporter::crashLeavesReport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("signalLine");

    QTest::newRow("fault") << "fault" << SIGSEGV << "Signal: 11 (SIGSEGV)";
    // Only an alternate stack leaves room to report this one.
    QTest::newRow("stack overflow") << "stack-overflow" << SIGSEGV << "Signal: 11 (SIGSEGV)";
    QTest::newRow("abort") << "abort" << SIGABRT << "Signal: 6 (SIGABRT)";
    // The process ends by SIGABRT, yet the report names std::terminate. Since exactly one report
    // is expected, the abort that follows must not write a second one.
    QTest::newRow("uncaught exception") << "uncaught-exception" << SIGABRT << "Signal: none (std::terminate)";
    QTest::newRow("illegal instruction") << "sigill" << SIGILL << "Signal: 4 (SIGILL)";
    QTest::newRow("bus error") << "sigbus" << SIGBUS << "Signal: 7 (SIGBUS)";
    QTest::newRow("arithmetic error") << "sigfpe" << SIGFPE << "Signal: 8 (SIGFPE)";
}

void TestCrashReporter::crashLeavesReport()
{
    QFETCH(QString, kind);
    QFETCH(int, signal);
    QFETCH(QString, signalLine);

    // One second before the cut-off, so the gate is still open.
    const HelperRun run = runHelper(QStringLiteral("2026-10-14T23:59:59"), kind);
    QCOMPARE(run.output, QByteArray("installed"));
    // The crash goes on after the report: the process ends by its signal.
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.code, signal);
    QCOMPARE(run.reports.size(), 1);
    // The lines are read with value(), which gives an empty string past the end, so a report cut
    // short fails a comparison instead of reading out of range.
    const QStringList lines = run.reports.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Application: V Photo Editor"));
    QCOMPARE(lines.value(1), QStringLiteral("Version: 1.1.3"));
    QCOMPARE(lines.value(2), signalLine);
    QCOMPARE(lines.value(3), QStringLiteral("Screenshot: requested (flags 0, quality 75), none taken"));
    QCOMPARE(lines.value(4), QStringLiteral("Stack:"));
    QVERIFY2(run.reports.first().contains(QLatin1String("crash_helper")), qPrintable(run.reports.first()));
}

void TestCrashReporter::noReporterAfterCutOff_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("crashes");

    QTest::newRow("crash on the cut-off day") << "2026-10-15T00:00:00" << "abort" << true;
    QTest::newRow("crash years later") << "2030-06-01T09:00:00" << "fault" << true;
    // Installed and removed again: nothing to report.
    QTest::newRow("clean exit before it") << "2026-01-01T00:00:00" << "exit" << false;
}

void TestCrashReporter::noReporterAfterCutOff()
{
    QFETCH(QString, now);
    QFETCH(QString, kind);
    QFETCH(bool, crashes);

    const HelperRun run = runHelper(now, kind);
    // The column serves twice: the rows that crash are also the ones dated on or after the
    // cut-off, where the helper must not install.
    QCOMPARE(run.output, QByteArray(crashes ? "not installed" : "installed"));
    QCOMPARE(run.status, crashes ? QProcess::CrashExit : QProcess::NormalExit);
    // The helper returns 3 for a way to end that it does not know, so 0 also shows that "exit" was
    // understood.
    if (!crashes)
        QCOMPARE(run.code, 0);
    QCOMPARE(run.reports, QStringList());
}

QTEST_GUILESS_MAIN(TestCrashReporter)
#include "tst_crashreporter.moc"
