/*
 * Drives the gallery's file carousel through its three buttons: loading, stepping, deleting and
 * filtering. Before each test init() fills a new folder, then the test builds a Carousel on one of
 * its files, emits the buttons' clicked() and compares the button states, the current path and the
 * recorded signals. Tests that delete set up a DialogDriver before the click, because the message
 * boxes open and are answered while the signal is being handled. Files taken away or added for a
 * test must be changed before the Carousel is built, unless the test is about a change behind its
 * back.
 */
#include "pages/gallery/carousel/filecarouselhandler.h"

#include "app/application.h"
#include "tools/util.h"
#include "uilib/widgets/cbutton.h"

#include "applicationtestmain.h"
#include "dialogdriver.h"
#include "failingrecyclebin.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The three buttons of a viewer bar and a carousel loaded on one file.
struct Carousel
{
    // The order of the members matters: the spies are initialised from the handler, so they follow
    // it, and the buttons come first so that they outlive the handler that was given them.
    CButton previous;
    CButton next;
    CButton remove;
    FileCarouselHandler handler;
    // Both spies listen before the constructor's body calls setFile(), so a signal sent while
    // loading would be counted too.
    QSignalSpy changed{&handler, &FileCarouselHandler::valueChanged};
    QSignalSpy removed{&handler, &FileCarouselHandler::fileRemoved};

    explicit Carousel(const QString &path)
    {
        handler.setNavigationButtons(&previous, &next);
        handler.setDeleteButton(&remove);
        // No sorting is asked for here, yet the tests expect A.png, b.jpg, c.jpg in that order,
        // though init() makes b.jpg first.
        handler.setFile(path, Application::imageNameFilters(), QDir::Files | QDir::NoDot | QDir::NoDotDot,
                        QDir::NoSort);
    }
    // One place for each button, its letter when enabled and a dash when not: "-ND" is the first
    // of several pictures, with Next and Delete on.
    QString states() const
    {
        QString s;
        s += previous.isEnabled() ? QLatin1Char('P') : QLatin1Char('-');
        s += next.isEnabled() ? QLatin1Char('N') : QLatin1Char('-');
        s += remove.isEnabled() ? QLatin1Char('D') : QLatin1Char('-');
        return s;
    }
};

// The place where a deleted file is looked for: the bin keeps its bare name, without the folder it
// came from.
QString trashed(const QString &name)
{
    return QDir::homePath() + QStringLiteral("/data/Trash/files/") + name;
}

} // namespace

class TestFileCarouselHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loading_data();
    void loading();
    void steppingStopsAtTheEnds();
    void deleting_data();
    void deleting();
    void answeringNoChangesNothing();
    void failedMoveIsReportedAndChangesNothing();
    void vanishedFileIsReported_data();
    void vanishedFileIsReported();
    void filterNarrowsTheSteps();

private:
    QString make(const QString &name);
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Replaced by init() for each test and each data row, so no row sees what another did to the
    // files.
    QScopedPointer<QTemporaryDir> m_dir;
};

// Returns the full path, so the result can be handed straight to Util::setHidden(). The file is
// flushed and closed when the QFile goes out of scope.
QString TestFileCarouselHandler::make(const QString &name)
{
    QFile file(path(name));
    file.open(QIODevice::WriteOnly);
    file.write("picture");
    return file.fileName();
}

void TestFileCarouselHandler::init()
{
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/folder-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // Three of these are listed, as A.png, b.jpg, c.jpg; notes.txt fails the image name filters.
    for (const char *name : {"b.jpg", "A.png", "c.jpg", "notes.txt"})
        make(name);
    // A picture the program made for a pasted image: hidden, so not listed.
    Util::setHidden(make("New_image_2026_01_01.png"));
}

void TestFileCarouselHandler::cleanup()
{
    // Destroying the QTemporaryDir deletes the folder with all that is left in it.
    m_dir.reset();
}

void TestFileCarouselHandler::loading_data()
{
    // The files in "remove" are deleted before the carousel loads; "states" is in the form of
    // Carousel::states().
    QTest::addColumn<QStringList>("remove");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("states");
    QTest::newRow("first of three") << QStringList() << "A.png" << "-ND";
    QTest::newRow("middle") << QStringList() << "b.jpg" << "PND";
    QTest::newRow("last") << QStringList() << "c.jpg" << "P-D";
    QTest::newRow("only picture") << QStringList{"A.png", "c.jpg"} << "b.jpg" << "--D";
    // These last two files exist and become the current file, but are not in the list, so even
    // Delete stays off.
    QTest::newRow("hidden picture") << QStringList() << "New_image_2026_01_01.png" << "---";
    QTest::newRow("not a picture") << QStringList() << "notes.txt" << "---";
}

void TestFileCarouselHandler::loading()
{
    QFETCH(QStringList, remove);
    QFETCH(QString, name);
    QFETCH(QString, states);
    for (const QString &gone : remove)
        QFile::remove(path(gone));
    Carousel carousel(path(name));
    QCOMPARE(carousel.states(), states);
    QCOMPARE(carousel.handler.currentFilePath(), path(name));
    // Loading is not a step: valueChanged() is kept for moves from one file to another.
    QCOMPARE(carousel.changed.count(), 0);

    // Without a place in the list, stepping and deleting do nothing.
    if (!states.contains('D')) {
        // click() does nothing on a disabled button, so the signal is emitted directly and the
        // handler itself has to ignore it.
        emit carousel.next.clicked();
        emit carousel.previous.clicked();
        emit carousel.remove.clicked();
        QCOMPARE(carousel.changed.count(), 0);
        QCOMPARE(carousel.states(), states);
    }
}

void TestFileCarouselHandler::steppingStopsAtTheEnds()
{
    Carousel carousel(path("A.png"));
    emit carousel.next.clicked();
    emit carousel.next.clicked();
    QCOMPARE(carousel.states(), QString("P-D"));
    // Already at c.jpg: this click must add no third change.
    emit carousel.next.clicked();
    QCOMPARE(carousel.changed.count(), 2);
    // The new path comes first, then the one left behind.
    QCOMPARE(carousel.changed.at(0), (QVariantList{path("b.jpg"), path("A.png")}));
    QCOMPARE(carousel.changed.at(1), (QVariantList{path("c.jpg"), path("b.jpg")}));

    emit carousel.previous.clicked();
    emit carousel.previous.clicked();
    QCOMPARE(carousel.states(), QString("-ND"));
    // The page turns every backward wheel step into a click, also here.
    emit carousel.previous.clicked();
    // Two steps forward and two back make four; the extra backward click adds none.
    QCOMPARE(carousel.changed.count(), 4);
    QCOMPARE(carousel.handler.currentFilePath(), path("A.png"));
}

void TestFileCarouselHandler::deleting_data()
{
    QTest::addColumn<QStringList>("remove");
    QTest::addColumn<QString>("name");
    // The name that is current after the deletion; empty when no picture is left.
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("states");
    // The file after the deleted one takes its place; Next stays as it was.
    QTest::newRow("middle of three") << QStringList() << "b.jpg" << "c.jpg" << "PND";
    QTest::newRow("first of three") << QStringList() << "A.png" << "b.jpg" << "-ND";
    // No file follows c.jpg, so the one before it is taken.
    QTest::newRow("last of three") << QStringList() << "c.jpg" << "b.jpg" << "P-D";
    QTest::newRow("one of two") << QStringList{"c.jpg"} << "A.png" << "b.jpg" << "--D";
    // Nothing is current any more, and nothing can be stepped or deleted.
    QTest::newRow("only one") << QStringList{"A.png", "c.jpg"} << "b.jpg" << "" << "---";
}

void TestFileCarouselHandler::deleting()
{
    QFETCH(QStringList, remove);
    QFETCH(QString, name);
    QFETCH(QString, next);
    QFETCH(QString, states);
    for (const QString &gone : remove)
        QFile::remove(path(gone));
    Carousel carousel(path(name));

    // "Да" is the Yes button. The answer must be ready before the click, since the checks below
    // run right after it.
    DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("Да")});
    emit carousel.remove.clicked();
    QVERIFY(driver.found());
    QVERIFY(driver.text().contains(QDir::toNativeSeparators(path(name))));
    QVERIFY(!QFile::exists(path(name)));
    QVERIFY(QFile::exists(trashed(name)));

    QCOMPARE(carousel.removed.count(), 1);
    QCOMPARE(carousel.removed.at(0).at(0).toString(), path(name));
    // path() of an empty name would still give the folder, so the empty path is made separately.
    const QString nextPath = next.isEmpty() ? QString() : path(next);
    QCOMPARE(carousel.changed.count(), 1);
    // A deletion sends a single change, from the deleted file to its successor.
    QCOMPARE(carousel.changed.at(0), (QVariantList{nextPath, path(name)}));
    QCOMPARE(carousel.handler.currentFilePath(), nextPath);
    QCOMPARE(carousel.states(), states);
}

void TestFileCarouselHandler::answeringNoChangesNothing()
{
    Carousel carousel(path("b.jpg"));
    DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("Нет")});
    emit carousel.remove.clicked();
    QVERIFY(driver.found());
    QVERIFY(QFile::exists(path("b.jpg")));
    QCOMPARE(carousel.removed.count(), 0);
    QCOMPARE(carousel.changed.count(), 0);
    QCOMPARE(carousel.handler.currentFilePath(), path("b.jpg"));
}

void TestFileCarouselHandler::failedMoveIsReportedAndChangesNothing()
{
    FailingRecycleBin bin;
    Carousel carousel(path("c.jpg"));
    // One click opens two boxes here: the question, answered Yes, and then the report of the
    // failure, closed with OK.
    DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("Да"), QStringLiteral("OK")});
    emit carousel.remove.clicked();
    QCOMPARE(bin.asked, QStringList{path("c.jpg")});
    QCOMPARE(driver.texts.size(), 2);
    QCOMPARE(driver.texts.at(1), QStringLiteral("Не удалось удалить указанный файл. Ошибка: The bin is full"));
    QVERIFY(QFile::exists(path("c.jpg")));
    QCOMPARE(carousel.removed.count(), 0);
    QCOMPARE(carousel.changed.count(), 0);
    QCOMPARE(carousel.states(), QString("P-D"));
}

void TestFileCarouselHandler::vanishedFileIsReported_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("told");
    QTest::newRow("file gone") << false << QStringLiteral("Указанный файл не найден: ");
    // It would go to the bin with all it holds.
    QTest::newRow("folder in its place") << true << QStringLiteral("На месте указанного файла теперь папка: ");
}

void TestFileCarouselHandler::vanishedFileIsReported()
{
    QFETCH(bool, folder);
    QFETCH(QString, told);
    Carousel carousel(path("b.jpg"));
    // Removed after loading, so the carousel still has b.jpg as its current file.
    QFile::remove(path("b.jpg"));
    if (folder)
        QVERIFY(QDir().mkpath(path("b.jpg/inside")));
    // One box is expected. The spare OK would answer a second one, and the count below would then
    // show it.
    DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("OK"), QStringLiteral("OK")});
    emit carousel.remove.clicked();
    QCOMPARE(driver.texts.size(), 1);
    QCOMPARE(driver.text(), told + QDir::toNativeSeparators(path("b.jpg")));
    // The folder and its contents must survive; in the other row there is nothing at that path.
    QCOMPARE(QFileInfo::exists(path("b.jpg/inside")), folder);
    QCOMPARE(carousel.removed.count(), 0);
    QCOMPARE(carousel.changed.count(), 0);
    QCOMPARE(carousel.handler.currentFilePath(), path("b.jpg"));
}

void TestFileCarouselHandler::filterNarrowsTheSteps()
{
    make("cb.jpg");
    Carousel carousel(path("b.jpg"));
    // Wildcards over the whole name, any case: a.png, b.jpg, c.jpg, cb.jpg.
    carousel.handler.setFilter(QStringLiteral("B.J*"));
    // "B.J*" is found in b.jpg and inside cb.jpg but not in c.jpg, so one step passes over c.jpg.
    emit carousel.next.clicked();
    QCOMPARE(carousel.handler.currentFilePath(), path("cb.jpg"));
    emit carousel.previous.clicked();
    QCOMPARE(carousel.handler.currentFilePath(), path("b.jpg"));
    // One step there and one back; setting the filter sent no change of its own.
    QCOMPARE(carousel.changed.count(), 2);
}

EDITOR_APPLICATION_TEST_MAIN(TestFileCarouselHandler)
#include "tst_filecarouselhandler.moc"
