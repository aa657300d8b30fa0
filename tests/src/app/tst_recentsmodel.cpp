/*
 * Exercises the list of recently opened files: its order, its limit, its file on disk and how it
 * follows files that vanish and come back. Every test works in a new temporary directory with real
 * picture files, since the model drops paths that do not exist. The helpers read and write the
 * list file without the model, so that what is in memory and what is on disk can be compared
 * separately.
 */
#include "app/recentsmodel.h"

#include "../childrun.h"
#include "../filesizelimit.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestRecentsModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newestFirstAndTopUnchanged();
    void movingDownEntryToTop();
    void eleventhPushesOldestOut();
    void loadSkipsMissingAndDuplicates();
    void loadStopsAtMaximum();
    void damagedFile_data();
    void damagedFile();
    void deletedFileLeavesAndReturns();
    void removedFileStaysAway();
    void removeAndClear();
    void roles();
    void failedSaveKeepsOldList();

private:
    // Creates the file or overwrites it and returns its path. Calling it again after a removal
    // brings the same file back.
    QString picture(const QString &name)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("picture");
        return path;
    }
    QString listFile() const { return m_dir->filePath(QStringLiteral("recentlist.dat")); }
    // Reads the file as a plain run of QDataStream strings up to its end. A missing file and an
    // empty one both give an empty list, so tests that care check for the file as well.
    QStringList stored() const
    {
        QFile file(listFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QDataStream in(&file);
        QStringList paths;
        while (!in.atEnd()) {
            QString path;
            in >> path;
            paths << path;
        }
        return paths;
    }
    // Takes any strings, also ones the model would never save, to prepare files for loading.
    void writeList(const QStringList &paths)
    {
        QFile file(listFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        for (const QString &path : paths)
            out << path;
    }
    static QStringList paths(const RecentsModel &model)
    {
        QStringList result;
        for (const QFileInfo &info : model.files())
            result << info.absoluteFilePath();
        return result;
    }

    // Replaced before each test function, which also removes the previous directory and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecentsModel::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestRecentsModel::newestFirstAndTopUnchanged()
{
    // The second argument is the most entries the list may hold. In add, the flag decides whether
    // the list is saved at once.
    RecentsModel model(listFile(), 10);
    const QString a = picture("a.png"), b = picture("b.png");
    model.add(a, true);
    model.add(b, true);
    QCOMPARE(paths(model), QStringList({b, a}));
    QCOMPARE(stored(), QStringList({b, a}));

    // The top entry again: no notification and no write.
    QFile::remove(listFile());
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.add(b, true);
    // The same file spelled differently: paths must be cleaned before they are compared with the
    // top entry.
    model.add(m_dir->path() + "/./b.png", true);
    QCOMPARE(moved.count() + inserted.count(), 0);
    // The list file was deleted above, so any save would have brought it back.
    QVERIFY(!QFile::exists(listFile()));

    // A file that does not exist is not listed.
    model.add(m_dir->filePath("missing.png"), true);
    QCOMPARE(model.rowCount(), 2);
}

void TestRecentsModel::movingDownEntryToTop()
{
    RecentsModel model(listFile(), 10);
    const QString a = picture("a.png"), b = picture("b.png"), c = picture("c.png");
    // Adding a, b, c leaves c, b, a, so a sits in row 2 for the move below.
    for (const QString &p : {a, b, c})
        model.add(p, false);
    QVERIFY(!QFile::exists(listFile()));
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    model.add(a, true);
    QCOMPARE(moved.count(), 1);
    // The arguments of rowsMoved are the source parent, first row, last row, target parent and
    // target row: from row 2 to row 0.
    QCOMPARE(moved.at(0).at(1).toInt(), 2);
    QCOMPARE(moved.at(0).at(4).toInt(), 0);
    QCOMPARE(paths(model), QStringList({a, c, b}));
    QCOMPARE(stored(), QStringList({a, c, b}));
}

void TestRecentsModel::eleventhPushesOldestOut()
{
    RecentsModel model(listFile(), 10);
    QStringList added;
    for (int i = 0; i < 11; ++i) {
        // Prepending keeps the expected list newest first. After p0 to p10 the first ten are p10
        // down to p1, and p0 is gone.
        added.prepend(picture(QString("p%1.png").arg(i)));
        model.add(added.first(), true);
    }
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(paths(model), added.mid(0, 10));
    QCOMPARE(stored(), added.mid(0, 10));
}

void TestRecentsModel::loadSkipsMissingAndDuplicates()
{
    const QString a = picture("a.png"), b = picture("b.png");
    // In order: a good entry, a missing file, a duplicate, an empty path and another good entry.
    const QStringList onDisk{a, m_dir->filePath("gone.png"), a, QString(), b};
    writeList(onDisk);
    RecentsModel model(listFile(), 10);
    QCOMPARE(paths(model), QStringList({a, b}));
    // Loading does not rewrite the file.
    QCOMPARE(stored(), onDisk);

    // A path that cleaning changes is still one entry (the resource root).
    writeList({QStringLiteral(":"), QStringLiteral(":")});
    RecentsModel twice(listFile(), 10);
    QCOMPARE(twice.rowCount(), 1);
}

void TestRecentsModel::loadStopsAtMaximum()
{
    QStringList onDisk;
    for (int i = 0; i < 12; ++i)
        onDisk << picture(QString("p%1.png").arg(i));
    writeList(onDisk);
    RecentsModel model(listFile(), 10);
    // The first ten of the twelve stay. The file is already newest first, so the end is what gets
    // cut.
    QCOMPARE(paths(model), onDisk.mid(0, 10));
}

void TestRecentsModel::damagedFile_data()
{
    QTest::addColumn<bool>("goodStart");
    QTest::addColumn<int>("thirdCut");
    QTest::addColumn<QByteArray>("tail");

    // Two good entries, then the damage; the rows before it stay.
    QTest::newRow("cut inside an entry") << true << 6 << QByteArray();
    // The size is passed because the bytes contain zeros, at which the array would otherwise end.
    QTest::newRow("cut inside a length") << true << 0 << QByteArray("\x00\x00", 2);
    // The length says three bytes, which is no whole number of UTF-16 units.
    QTest::newRow("odd length") << true << 0 << QByteArray("\x00\x00\x00\x03xyz", 7);
    // The length claims almost 2 GB and two bytes follow; it must not be trusted for reserving
    // memory.
    QTest::newRow("huge length") << true << 0 << QByteArray("\x7f\xff\xff\xfe\x00\x2f", 6);
    // A length of ffffffff is how QDataStream writes a null string, so this is well-formed yet no
    // usable path.
    QTest::newRow("null string") << true << 0 << QByteArray("\xff\xff\xff\xff", 4);
    QTest::newRow("garbage only") << false << 0 << QByteArray("\x01\x02\x03", 3);
}

void TestRecentsModel::damagedFile()
{
    QFETCH(bool, goodStart);
    QFETCH(int, thirdCut);
    QFETCH(QByteArray, tail);

    const QString a = picture("a.png"), b = picture("b.png"), c = picture("c.png");
    QByteArray good, third;
    {
        QDataStream out(&good, QIODevice::WriteOnly);
        out << a << b;
        // The third entry gets a stream of its own so that it can be cut: six bytes are its
        // four-byte length and one character.
        QDataStream more(&third, QIODevice::WriteOnly);
        more << c;
    }
    QFile file(listFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((goodStart ? good : QByteArray()) + third.left(thirdCut) + tail);
    // Closing flushes the bytes before the model opens the same file.
    file.close();

    RecentsModel model(listFile(), 10);
    QCOMPARE(paths(model), goodStart ? QStringList({a, b}) : QStringList());
}

void TestRecentsModel::deletedFileLeavesAndReturns()
{
    const QString a = picture("a.png"), b = picture("b.png");
    RecentsModel model(listFile(), 10);
    model.add(a, false);
    model.add(b, false);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    QVERIFY(QFile::remove(a));
    // The model learns of the deletion through the event loop, so the test waits for the signal
    // instead of checking at once.
    QTRY_COMPARE(removed.count(), 1);
    QCOMPARE(paths(model), QStringList({b}));
    // Both entries were added unsaved, and dropping a vanished file does not save either.
    QVERIFY(!QFile::exists(listFile()));

    // Saved again by replacing the file: back on top, and written.
    picture("a.png");
    QTRY_COMPARE_WITH_TIMEOUT(paths(model), QStringList({a, b}), 5000);
    // Unlike the removal, the return is saved without a further call to add.
    QCOMPARE(stored(), QStringList({a, b}));
}

void TestRecentsModel::removedFileStaysAway()
{
    const QString a = picture("a.png"), b = picture("b.png");
    RecentsModel model(listFile(), 10);
    model.add(a, true);
    model.add(b, true);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(QFile::remove(a));
    QTRY_COMPARE(removed.count(), 1);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Well past the second within which a replaced file returns.
    QTest::qWait(1500);
    QCOMPARE(inserted.count(), 0);
    // The file keeps its old line until the next save; loading skips it.
    QCOMPARE(stored(), QStringList({b, a}));
    picture("a.png");
    QTest::qWait(1500);
    // The file exists again, but too late: the model has stopped waiting for it and only a new add
    // would list it.
    QCOMPARE(paths(model), QStringList({b}));
}

void TestRecentsModel::removeAndClear()
{
    const QString a = picture("a.png"), b = picture("b.png");
    RecentsModel model(listFile(), 10);
    model.add(a, false);
    model.add(b, false);
    // Removing a path that is not listed changes nothing, so even with the save flag no file
    // appears.
    model.remove(m_dir->filePath("other.png"), true);
    QVERIFY(!QFile::exists(listFile()));
    model.remove(a, true);
    QCOMPARE(stored(), QStringList({b}));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear(true);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    // Clearing writes an empty list instead of deleting the file; the empty result of stored alone
    // could not tell the two apart.
    QVERIFY(QFile::exists(listFile()));
    QCOMPARE(stored(), QStringList());

    // A cleared entry no longer follows its file.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(QFile::remove(b));
    // Gives the event loop time to deliver a late notice, which would wrongly remove a row from
    // the empty list.
    QTest::qWait(200);
    QCOMPARE(removed.count(), 0);
}

void TestRecentsModel::roles()
{
    const QString a = picture("cat.png");
    RecentsModel model(listFile(), 10);
    model.add(a, false);
    const QModelIndex first = model.index(0);
    // The text is the file name and its folder, joined by a bar.
    QCOMPARE(model.data(first, Qt::DisplayRole).toString(), "cat.png|" + QDir(m_dir->path()).absolutePath());
    QCOMPARE(model.data(first, Qt::UserRole).toString(), a);
    QVERIFY(model.data(first, Qt::DecorationRole).toString().startsWith(":/"));
    QVERIFY(!model.data(first, Qt::ToolTipRole).isValid());
    // With one entry, row 1 gives an invalid index, which must yield an empty value.
    QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
}

void TestRecentsModel::failedSaveKeepsOldList()
{
    // The limited part runs in a child process, so the limit cannot disturb the other tests; the
    // parent passes on the child's output on failure.
    if (!ChildRun::inChild()) {
        QByteArray output;
        QVERIFY2(ChildRun::passesInChild(&output), output.constData());
        return;
    }
    const QString a = picture("a.png"), b = picture("b.png");
    RecentsModel model(listFile(), 10);
    model.add(a, true);
    const QStringList before = stored();

    {
        // A full disk: writes past a few bytes fail.
        FileSizeLimit limit(16);
        QVERIFY(limit.isActive());
        model.add(b, true);
    }

    QCOMPARE(paths(model), QStringList({b, a}));
    // The old file must survive whole, although the list in memory already has the new entry.
    QCOMPARE(stored(), before);
}

// No GUI is needed, but the application's event loop is what delivers the file notices and timers.
QTEST_GUILESS_MAIN(TestRecentsModel)

#include "tst_recentsmodel.moc"
