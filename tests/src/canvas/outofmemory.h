#pragma once

// Memory running out where the code really meets it: a test function runs
// again in a child process, which holds its own address space to what it
// uses plus a margin while the action is tried, and records the boxes that
// tell the user.

#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cdialogmessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

namespace OutOfMemory {

inline const char *childVariable()
{
    return "EDITOR_TEST_OUT_OF_MEMORY_CHILD";
}

// True in the child that runs the function short of memory.
inline bool inChild()
{
    return qEnvironmentVariableIsSet(childVariable());
}

// Runs the test function again in a child process; true when it passed
// there, its output otherwise.
inline bool passesInChild(const char *function, QByteArray *output)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable()), QStringLiteral("1"));
    // The sanitizer's allocator then answers a refused allocation with null, as the C library does.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":allocator_may_return_null=1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    const bool finished = child.waitForFinished(5 * 60 * 1000);
    *output = child.readAll();
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// While it lives, the process gets no more address space than it had plus
// the margin: a larger allocation fails.
class Limit
{
public:
    explicit Limit(qint64 margin)
    {
        getrlimit(RLIMIT_AS, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = rlim_t(used() + margin);
        m_active = setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~Limit() { setrlimit(RLIMIT_AS, &m_saved); }
    bool isActive() const { return m_active; }

private:
    static qint64 used()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    }

    rlimit m_saved{};
    bool m_active = false;
};

// The text of every message box shown while it lives; each is closed at once.
struct ShownBoxes
{
    ShownBoxes()
    {
        CDialog::setExecAnswer([this](CDialog *dialog) {
            auto *box = qobject_cast<CDialogMessage *>(dialog);
            texts.append(box ? box->messageLabel()->text() : QString());
            return 0;
        });
    }
    ~ShownBoxes() { CDialog::setExecAnswer(nullptr); }
    QStringList texts;
};

} // namespace OutOfMemory
