/*
 * Checks that replacing a file leaves its folder with the new content and nothing else, under long
 * names, through a symbolic link and with the old permission bits, and that a failed sync leaves
 * the old content. The helpers use QFile and lstat() directly, so the results do not rest on the
 * code under test. For the failed sync the program starts itself again as a child process with a
 * preloaded library, and the same test function holds both the parent's and the child's half.
 */
#include "tools/filereplacement.h"

#include "../childrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Succeeds if the file opens and takes the full number of bytes. QFile's destructor closes the
    // file on return, which writes out its buffer.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The substitute text differs from what the tests write, so an unreadable file is not mistaken
    // for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// lstat() does not follow a link, so a path that is a link gives the link's own mode. The mask
// drops the file type: 0100640 becomes 0640. Failure gives 0.
mode_t modeOf(const QString &path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

class TestFileReplacement : public QObject
{
    Q_OBJECT
private slots:
    void replacesWhateverTheName_data();
    void replacesWhateverTheName();
    void keepsLinksAndModes();
    void failedSyncKeepsTheOldFile();
};

void TestFileReplacement::replacesWhateverTheName_data()
{
    QTest::addColumn<QString>("name");
    const QString cyrillic = QString::fromUtf8("ж");
    QTest::newRow("short") << QStringLiteral("picture.jpg");
    // 245 + 4 = 249 bytes leave six up to the usual limit of 255, too few for a temporary name
    // made by adding a longer ending.
    QTest::newRow("249 bytes") << QStringLiteral("x").repeated(245) + QStringLiteral(".jpg");
    // The letter takes two bytes in UTF-8: 125 x 2 + 5 = 255, the limit of common Linux file
    // systems, in a name of just 130 characters.
    QTest::newRow("255 bytes, Cyrillic") << cyrillic.repeated(125) + QStringLiteral("x.jpg");
}

void TestFileReplacement::replacesWhateverTheName()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(writeFile(path, "old"));

    QString error;
    QVERIFY2(FileReplacement::write(path, "new content", &error), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("new content"));
    // Hidden files are listed too, so a temporary file left behind shows even if its name starts
    // with a dot.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {name});
}

void TestFileReplacement::keepsLinksAndModes()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target.png"));
    const QString link = folder.filePath(QStringLiteral("link.png"));
    QVERIFY(writeFile(target, "old"));
    // These permissions make 0640, which differs from the common default 0644, so a lost mode
    // would be noticed.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(target, link));

    QVERIFY(FileReplacement::write(link, "new"));
    // A rename onto the link's own path would have put a regular file there and left the target
    // old.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), QByteArray("new"));
    QCOMPARE(modeOf(target), mode_t(0640));

    // A new file gets the mode that any new file gets here.
    const QString made = folder.filePath(QStringLiteral("made.png"));
    const QString fresh = folder.filePath(QStringLiteral("fresh.png"));
    QVERIFY(writeFile(made, "x"));
    QVERIFY(FileReplacement::write(fresh, "new"));
    // Compared with a file made by QFile because the mode depends on the umask of whoever runs the
    // test.
    QCOMPARE(modeOf(fresh), modeOf(made));
}

// The sync that fails is the last word on whether the content reached the
// disk: the old file stays and the reason is the system's.
void TestFileReplacement::failedSyncKeepsTheOldFile()
{
    const QString folder = qEnvironmentVariable("EDITOR_TEST_FOLDER");
    if (ChildRun::inChild()) {
        const QString path = folder + QStringLiteral("/picture.jpg");
        QString error;
        QVERIFY(!FileReplacement::write(path, "new content", &error));
        QCOMPARE(error, qt_error_string(EIO));
        QCOMPARE(readFile(path), QByteArray("old"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("picture.jpg")});
        // Ends the child's half; going on would start yet another child.
        return;
    }
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("picture.jpg")), "old"));
    QProcessEnvironment environment = ChildRun::environment();
    environment.insert(QStringLiteral("EDITOR_TEST_FOLDER"), dir.path());
    // The dynamic linker searches a preloaded library before the C library, so the child's calls
    // reach the failing versions. The parent's own syncs are untouched.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_SYNC_LIBRARY));
    // The sanitizer's runtime need not come first when a library is
    // preloaded before it.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    QByteArray output;
    QVERIFY2(ChildRun::passes({ChildRun::currentFunction()}, environment, &output), output.constData());
}

QTEST_GUILESS_MAIN(TestFileReplacement)
#include "tst_filereplacement.moc"
