#pragma once

// The editor's own executable started as a user's desktop would start it,
// with the probe file that reports what its gallery shows (EDITOR_TEST_PROBE)
// and a runtime folder of the test's, which holds the single-instance lock
// and socket.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

namespace ProgramProcess {

inline QProcessEnvironment environment(const QString &probe, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EDITOR_TEST_PROBE"), probe);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

// Starts the program on file in folder (the working folder), its output
// kept for the sanitizer check.
inline void start(QProcess &process, const QProcessEnvironment &env, const QString &file,
                  const QString &folder = QDir::currentPath())
{
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(EDITOR_PROGRAM), file.isEmpty() ? QStringList() : QStringList{file});
}

// The probe's lines, each split at its tabs.
inline QList<QStringList> probeLines(const QString &probe)
{
    QFile file(probe);
    QList<QStringList> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines << QString::fromUtf8(line).split(QLatin1Char('\t'));
    }
    return lines;
}

inline bool probeHas(const QString &probe, const QStringList &fields)
{
    return probeLines(probe).contains(fields);
}

// What the sanitizers reported in a program's output, empty when nothing.
inline QString sanitizerReport(const QByteArray &output)
{
    for (const char *mark : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
        const int at = output.indexOf(mark);
        if (at >= 0)
            return QString::fromLocal8Bit(output.mid(qMax(0, at - 200), 3000));
    }
    return QString();
}

} // namespace ProgramProcess
