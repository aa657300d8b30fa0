/*
 * Moves files to the trash through DesktopTrash::moveFile, then reads the trash's files/ and info/
 * folders from disk to see what came of it. Names are tried in this process; cases that need
 * another HOME, user or mount run the same test function again in a child. There the parent half
 * prepares folders and environment and shows the child's output on failure, while the
 * ChildRun::inChild() half does the move and the checks. Helpers report failure by an empty string
 * or false, so callers check before going on.
 */
#include "platform/desktoptrash.h"

#include "../childrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

// Gives the full path, or an empty string when the file can't be opened or written in full.
QString writePicture(const QString &folder, const QString &name, const QByteArray &content = "picture")
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return file.fileName();
}

// Follows XDG_DATA_HOME when it is set, so this is the trash of the asking process, not of a child
// with another HOME.
QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// The original path that the trash's info file for a name in files/ gives.
QString recordedPath(const QString &trash, const QString &name)
{
    QFile info(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return {};
    // value() gives an empty array for a missing line, so a cut-off info file ends in the empty
    // result below.
    const QList<QByteArray> lines = info.readAll().split('\n');
    if (lines.value(0) != "[Trash Info]" || !lines.value(1).startsWith("Path="))
        return {};
    // mid(5) skips "Path=". A percent sign is let through because it opens an escape: a blank has
    // to come as %20. The text returned for a raw blank can't equal an absolute path, so trashedAs
    // finds no match.
    for (const char c : lines.value(1).mid(5)) {
        if (!QByteArray("%/-._~").contains(c) && !QChar::fromLatin1(c).isLetterOrNumber())
            return QStringLiteral("unescaped: ") + QString::fromUtf8(lines.value(1));
    }
    // Escapes stand for bytes, not characters: %D1%84 becomes two bytes first, and decodeName
    // joins them into the one letter ф.
    return QFile::decodeName(QByteArray::fromPercentEncoding(lines.value(1).mid(5)));
}

// The name in files/ whose info file names path, other than those seen;
// empty when there is none.
QString trashedAs(const QString &trash, const QString &path, const QStringList &seen = {})
{
    for (const QString &name : QDir(trash + QStringLiteral("/files")).entryList(QDir::Files | QDir::Hidden)) {
        // A path can be trashed several times, each time with its own info file. Without seen, a
        // later search could stop at an earlier copy.
        if (!seen.contains(name) && recordedPath(trash, name) == path)
            return name;
    }
    return {};
}

// The text depends on the locale, so the expected reason is made in the same process that calls
// moveFile.
QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Runs the current test function again in a child, as the command starts
// it (the command's own arguments, then the test executable's).
bool passesThrough(const QStringList &command, const QProcessEnvironment &environment, const QString &folder,
                   QByteArray *output)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // With an empty command the test executable itself is the program. With {unshare, --mount} it
    // becomes an argument, and unshare starts it.
    const QStringList line = command + QStringList {QCoreApplication::applicationFilePath(), ChildRun::currentFunction()};
    child.start(line.first(), line.mid(1));
    if (!child.waitForFinished(4 * 60 * 1000))
        child.kill();
    // After a kill this waits until the process is gone; for a child that has already ended it
    // returns at once.
    child.waitForFinished();
    *output = child.readAll();
    // A Qt Test program exits with its number of failures, and a skipped test is none, so code 0
    // alone would not prove a pass.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
           && ChildRun::passedIn(*output, ChildRun::currentFunction());
}

// In a child started as root: the rest of the test runs as nobody. A
// process that changed its user may not be traced, not even by the leak
// checker's own tracer, unless it says so.
bool becomeNobody()
{
    if (geteuid() != 0)
        return true;
    // The group goes first: once the user is no longer root, the process may not change its group.
    if (setgid(nobody) != 0 || setuid(nobody) != 0)
        return false;
    return prctl(PR_SET_DUMPABLE, 1) == 0;
}

} // namespace

class TestDesktopTrash : public QObject
{
    Q_OBJECT
private slots:
    void keepsTheNameInItsInfo_data();
    void keepsTheNameInItsInfo();
    void longNamesGoUnderShorterOnes_data();
    void longNamesGoUnderShorterOnes();
    void freshHomeGetsItsTrash_data();
    void freshHomeGetsItsTrash();
    void refusalTellsTheReason_data();
    void refusalTellsTheReason();
};

void TestDesktopTrash::keepsTheNameInItsInfo_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("holiday.jpg");
    QTest::newRow("percent, blanks, Cyrillic") << QString::fromUtf8("100% отпуск у моря.jpg");
    // A raw line break would end the Path line early, and recordedPath would see the name only up
    // to "first".
    QTest::newRow("line break") << QStringLiteral("first\nsecond.jpg");
}

void TestDesktopTrash::keepsTheNameInItsInfo()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString path = writePicture(folder.path(), name);
    QVERIFY(!path.isEmpty());

    QString error;
    QVERIFY2(DesktopTrash::moveFile(path, &error), qPrintable(error));
    QVERIFY(!QFile::exists(path));
    const QString trashed = trashedAs(homeTrash(), path);
    QVERIFY2(!trashed.isEmpty(), qPrintable(QDir(homeTrash() + "/info").entryList().join('\n')));
    // Only the info file escapes the name; in files/ it stays as it was. This expects a trash
    // where the name is not taken yet.
    QCOMPARE(trashed, name);
}

void TestDesktopTrash::longNamesGoUnderShorterOnes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("times");
    const QString cyrillic = QString::fromUtf8("ф");
    // ф takes two bytes in UTF-8, so this is 2 * 121 + 4 = 246 bytes. The picture's own name fits
    // the usual limit of 255, but with ".trashinfo" added the info file's would have 256.
    QTest::newRow("246 bytes") << cyrillic.repeated(121) + QStringLiteral(".jpg") << 1;
    QTest::newRow("255 bytes") << cyrillic.repeated(125) + QStringLiteral("x.jpg") << 1;
    QTest::newRow("242 bytes, twice") << cyrillic.repeated(119) + QStringLiteral(".jpg") << 2;
    // 245 + 10 = 255 fits exactly, so the second and third copies have no spare byte for telling
    // them apart.
    QTest::newRow("245 bytes, three times") << cyrillic.repeated(120) + QStringLiteral("x.jpg") << 3;
    QTest::newRow("no extension") << QStringLiteral("x").repeated(250) << 2;
}

void TestDesktopTrash::longNamesGoUnderShorterOnes()
{
    QFETCH(QString, name);
    QFETCH(int, times);
    QTemporaryDir folder;
    QStringList kept;
    for (int time = 0; time < times; ++time) {
        // The content differs from round to round, so the last check shows that the name found
        // holds this round's picture.
        const QByteArray content = "picture " + QByteArray::number(time);
        const QString path = writePicture(folder.path(), name, content);
        QVERIFY(!path.isEmpty());
        QString error;
        QVERIFY2(DesktopTrash::moveFile(path, &error), qPrintable(error));
        QVERIFY(!QFile::exists(path));
        const QString trashed = trashedAs(homeTrash(), path, kept);
        QVERIFY(!trashed.isEmpty());
        kept << trashed;
        // Ten is the length of ".trashinfo": a name in files/ may have at most 245 bytes, counted
        // after encoding.
        QVERIFY(QFile::encodeName(trashed).size() + 10 <= 255);
        if (name.contains(QLatin1Char('.')))
            QCOMPARE(QFileInfo(trashed).suffix(), QFileInfo(name).suffix());
        QFile file(homeTrash() + "/files/" + trashed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

void TestDesktopTrash::freshHomeGetsItsTrash_data()
{
    QTest::addColumn<bool>("startedInHome");
    QTest::newRow("started from the home folder") << true;
    QTest::newRow("started from a folder not writable") << false;
}

// A new account's home has no ~/.local/share yet; the program started by a
// launcher works in the home folder or in one it may not write.
void TestDesktopTrash::freshHomeGetsItsTrash()
{
    QFETCH(bool, startedInHome);
    const QString home = qEnvironmentVariable("HOME");
    if (ChildRun::inChild()) {
        QVERIFY(becomeNobody());
        const QString path = home + QStringLiteral("/holiday.jpg");
        QString error;
        QVERIFY2(DesktopTrash::moveFile(path, &error), qPrintable(error));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(trashedAs(home + QStringLiteral("/.local/share/Trash"), path), QStringLiteral("holiday.jpg"));
        // A trash made from a relative path would show up in the folder the program was started
        // from.
        QVERIFY(!QFile::exists(QDir::currentPath() + QStringLiteral("/files")));
        return;
    }
    QTemporaryDir root;
    const QString freshHome = root.filePath(QStringLiteral("user"));
    QVERIFY(QDir().mkpath(freshHome));
    QVERIFY(!writePicture(freshHome, QStringLiteral("holiday.jpg")).isEmpty());
    if (geteuid() == 0) {
        // QTemporaryDir makes its folder for the owner alone, so it has to change hands too, or
        // nobody could not reach the home inside it.
        QVERIFY(chown(QFile::encodeName(root.path()).constData(), nobody, nobody) == 0);
        QVERIFY(chown(QFile::encodeName(freshHome).constData(), nobody, nobody) == 0);
        QVERIFY(chown(QFile::encodeName(freshHome + "/holiday.jpg").constData(), nobody, nobody) == 0);
    }
    QProcessEnvironment environment = ChildRun::environment();
    environment.insert(QStringLiteral("HOME"), freshHome);
    // A set XDG_DATA_HOME would win over HOME and lead the child to a trash outside the fresh
    // home.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    QByteArray output;
    QVERIFY2(passesThrough({}, environment, startedInHome ? freshHome : QStringLiteral("/"), &output),
             output.constData());
}

void TestDesktopTrash::refusalTellsTheReason_data()
{
    QTest::addColumn<bool>("readOnlyMount");
    QTest::addColumn<int>("reason");
    QTest::newRow("read-only file system") << true << int(EROFS);
    QTest::newRow("folder of another user") << false << int(EACCES);
}

// The folder refuses the move; the box must say so, not name a step of the
// trash that came after.
void TestDesktopTrash::refusalTellsTheReason()
{
    QFETCH(bool, readOnlyMount);
    QFETCH(int, reason);
    const QString folder = qEnvironmentVariable("EDITOR_TEST_PHOTOS");
    if (ChildRun::inChild()) {
        if (readOnlyMount) {
            // A mount of this child's own: it leaves with the child.
            QVERIFY(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0);
            // The tmpfs starts empty and covers the folder, so the picture is written after this
            // mount and before the remount that forbids writing. A read-only file system refuses
            // root as well, so this row needs no change of user.
            QVERIFY(mount("photos", QFile::encodeName(folder).constData(), "tmpfs", 0, nullptr) == 0);
            QVERIFY(!writePicture(folder, QStringLiteral("holiday.jpg")).isEmpty());
            QVERIFY(mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
                    == 0);
        } else {
            QVERIFY(becomeNobody());
        }
        const QString path = folder + QStringLiteral("/holiday.jpg");
        QString error;
        QVERIFY(!DesktopTrash::moveFile(path, &error));
        QCOMPARE(error, systemReason(reason));
        QVERIFY(QFile::exists(path));
        return;
    }
    QTemporaryDir root;
    const QString photos = root.filePath(QStringLiteral("photos"));
    QVERIFY(QDir().mkpath(photos));
    QStringList command;
    if (readOnlyMount) {
        // Mounting takes root rights. An ordinary user gets them in a user namespace, where
        // --map-root-user makes it uid 0; root needs only the mount namespace.
        command = geteuid() == 0 ? QStringList {QStringLiteral("unshare"), QStringLiteral("--mount")}
                                 : QStringList {QStringLiteral("unshare"), QStringLiteral("--user"),
                                                QStringLiteral("--map-root-user"), QStringLiteral("--mount")};
    } else {
        QVERIFY(!writePicture(photos, QStringLiteral("holiday.jpg")).isEmpty());
        QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(photos, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadOther | QFile::ExeOther));
        // A folder made by an ordinary user belongs to that user, so it would not refuse the move.
        // Only this row is skipped.
        if (geteuid() != 0)
            QSKIP("Needs a folder of another user: run as root");
    }
    QProcessEnvironment environment = ChildRun::environment();
    environment.insert(QStringLiteral("EDITOR_TEST_PHOTOS"), photos);
    QByteArray output;
    QVERIFY2(passesThrough(command, environment, QDir::currentPath(), &output), output.constData());
}

QTEST_GUILESS_MAIN(TestDesktopTrash)
#include "tst_desktoptrash.moc"
