#pragma once

// A limit the whole process suffers (memory, file size) is held in a child
// process: the test function runs again there, under the limit, and checks
// what follows; the parent waits for it and reports the child's output
// when it failed.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

namespace ChildRun {

inline const char *childVariable()
{
    return "EDITOR_TEST_CHILD";
}

// True in the child that runs a test function under a limit.
inline bool inChild()
{
    return qEnvironmentVariableIsSet(childVariable());
}

// The parent's environment, marked as the child's.
inline QProcessEnvironment environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable()), QStringLiteral("1"));
    return environment;
}

// The test function that runs now, on its data row if it has rows, as the
// command line names it.
inline QString currentFunction()
{
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const char *tag = QTest::currentDataTag();
    return tag && *tag ? function + QLatin1Char(':') + QString::fromLocal8Bit(tag) : function;
}

// Whether the child's output tells that function (or function:tag) passed:
// QtTest ends well also when the tag names no row.
inline bool passedIn(const QByteArray &output, const QString &function)
{
    const int colon = function.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? function : function.left(colon);
    const QString tag = colon < 0 ? QString() : function.mid(colon + 1);
    const QByteArray end = QStringLiteral("::%1(%2)").arg(name, tag).toLocal8Bit();
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("PASS   : ") && line.endsWith(end))
            return true;
    }
    return false;
}

// Runs the test functions in this order in a child process of this test
// executable; true when they all passed there, its output otherwise.
inline bool passes(const QStringList &functions, const QProcessEnvironment &environment, QByteArray *output)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), functions);
    const bool finished = child.waitForFinished(4 * 60 * 1000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    *output = child.readAll();
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    for (const QString &function : functions) {
        if (!passedIn(*output, function))
            return false;
    }
    return true;
}

// Runs the current test function, on its data row, again in a child.
inline bool passesInChild(QByteArray *output)
{
    return passes({currentFunction()}, environment(), output);
}

} // namespace ChildRun
