/*
 * Writes each input to a file, loads it as a stored recent list and traps unless the model holds
 * at most 10 rows and lists existing, distinct files.
 */
#include "app/recentsmodel.h"
#include "fuzzsetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

namespace {

QString listPath()
{
    // The process id keeps fuzzers running side by side off each other's file.
    static const QString path = QDir::temp().filePath(QStringLiteral("fuzz-recentlist-%1.dat")
                                                          .arg(QCoreApplication::applicationPid()));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(listPath());
        // WriteOnly truncates, so no tail of a longer earlier input remains. The scope's end
        // closes the file before the model reads it.
        if (!file.open(QIODevice::WriteOnly))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const RecentsModel model(listPath(), 10);
    QSet<QString> seen;
    for (const QFileInfo &info : model.files()) {
        // Only existing, distinct files are listed.
        if (!info.exists() || seen.contains(info.absoluteFilePath()))
            __builtin_trap();
        seen.insert(info.absoluteFilePath());
    }
    if (model.rowCount() > 10)
        __builtin_trap();
    return 0;
}
