/*
 * Holds FolderListing::picturePaths() to QDir's own listing of the same folder, in names and in
 * order, less the pictures the program has hidden. A missing folder must give an empty list.
 */
#include "app/application.h"
#include "pages/gallery/grid/folderlisting.h"
#include "tools/util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFolderListing : public QObject
{
    Q_OBJECT

private slots:
    void sameNamesAndOrderAsQDirLessTheHidden();
    void missingFolderListsNothing();
};

void TestFolderListing::sameNamesAndOrderAsQDirLessTheHidden()
{
    QTemporaryDir dir;
    const QStringList names{"b.JPG",       "A.jpg",      "c.Png",    "photo.jpeg.bak", "notes.txt",
                            "noext",       ".dot.jpg",   "10.png",   "9.png",          "_under.gif",
                            "Zeta.bmp",    "Äpfel.png",  "äpfel2.png", "weird.tar.jpg", "jpg",
                            "hidden.jpg",  "Hidden2.png"};
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        // Opening creates the file and nothing is written: names alone decide what is listed.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
    // Only link.png is required by name below. For the broken link and the one to a folder,
    // whatever QDir answers is expected.
    QVERIFY(QFile::link(dir.filePath("A.jpg"), dir.filePath("link.png")));
    QVERIFY(QFile::link(dir.filePath("missing.png"), dir.filePath("broken.png")));
    QVERIFY(QFile::link(dir.filePath("folder.jpg"), dir.filePath("folderlink.png")));
    Util::setHidden(dir.filePath("hidden.jpg"));
    Util::setHidden(dir.filePath("Hidden2.png"));

    QStringList expected = QDir(dir.path()).entryList(Application::imageNameFilters(),
                                                      QDir::Files | QDir::NoDot | QDir::NoDotDot, QDir::NoSort);
    QVERIFY(expected.contains("link.png"));
    // QDir still lists the files hidden by Util::setHidden(), so they are taken out here; a count
    // of 1 proves each was there.
    QVERIFY(expected.removeAll("hidden.jpg") == 1 && expected.removeAll("Hidden2.png") == 1);
    QStringList listed;
    for (const QString &path : FolderListing::picturePaths(dir.path())) {
        // The paths must start with the folder just as it was passed in.
        QCOMPARE(QFileInfo(path).path(), dir.path());
        listed << QFileInfo(path).fileName();
    }
    QCOMPARE(listed, expected);
}

void TestFolderListing::missingFolderListsNothing()
{
    QTemporaryDir dir;
    QVERIFY(FolderListing::picturePaths(dir.filePath("absent")).isEmpty());
}

QTEST_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
