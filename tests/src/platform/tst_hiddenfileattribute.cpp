/*
 * Hides and shows files through Util and compares its answers with the .hidden list that lies in
 * the same folder. The cases cover repeated and mixed calls, files that are absent, and a list
 * that can't grow. That last case runs in a child process, where FileSizeLimit is in force only
 * around the one call under test.
 */
#include "platform/hiddenfileattribute.h"
#include "tools/util.h"

#include "../childrun.h"
#include "../filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestHiddenFileAttribute : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void missingFileIsLeftAlone();
    void fullDiskKeepsTheList();

private:
    // Reads the list from disk, not through Util. A missing and an empty file give the same
    // result, so removal of the file is checked separately.
    static QStringList hiddenList(const QTemporaryDir &dir)
    {
        QFile file(dir.filePath(".hidden"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    static QString touch(const QTemporaryDir &dir, const QString &name)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    }
};

void TestHiddenFileAttribute::roundTrip()
{
    QTemporaryDir dir;
    const QString picture = touch(dir, QString::fromUtf8("Новое изображение.png"));
    const QString other = touch(dir, "other.png");

    Util::setHidden(picture);
    // Hiding twice must leave one entry; the list comparison below would show a duplicate, which a
    // set can't.
    Util::setHidden(picture);
    QVERIFY(QFile::exists(picture));
    QVERIFY(Util::isHidden(picture));
    QVERIFY(!Util::isHidden(other));
    QCOMPARE(hiddenList(dir), QStringList{QString::fromUtf8("Новое изображение.png")});
    QCOMPARE(Util::hiddenNames(dir.path()), QSet<QString>{QString::fromUtf8("Новое изображение.png")});

    Util::setHidden(other);
    Util::clearHidden(picture);
    QVERIFY(!Util::isHidden(picture));
    QCOMPARE(hiddenList(dir), QStringList{"other.png"});

    Util::setHidden(picture);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(Util::hiddenNames(dir.path()), (QSet<QString>{"other.png", QString::fromUtf8("Новое изображение.png")}));

    Util::clearHidden(other);
    Util::clearHidden(picture);
    QVERIFY(!QFile::exists(dir.filePath(".hidden")));
    QVERIFY(Util::hiddenNames(dir.path()).isEmpty());
}

void TestHiddenFileAttribute::missingFileIsLeftAlone()
{
    QTemporaryDir dir;
    Util::setHidden(dir.filePath("absent.png"));
    QVERIFY(!QFile::exists(dir.filePath(".hidden")));

    // Entries of names that are gone are kept until the file is cleared by name.
    const QString picture = touch(dir, "a.png");
    Util::setHidden(picture);
    QFile::remove(picture);
    Util::clearHidden(picture);
    QCOMPARE(hiddenList(dir), QStringList{"a.png"});
    QVERIFY(HiddenFileAttribute::isSet(picture));
}

void TestHiddenFileAttribute::fullDiskKeepsTheList()
{
    if (!ChildRun::inChild()) {
        QByteArray output;
        QVERIFY2(ChildRun::passesInChild(&output), output.constData());
        return;
    }
    QTemporaryDir dir;
    // Each name has 60 + 4 = 64 bytes. One entry fits under the limit of 100; two with a line
    // break between them need at least 129.
    const QString first = touch(dir, QString(60, QLatin1Char('a')) + ".png");
    const QString second = touch(dir, QString(60, QLatin1Char('b')) + ".png");
    Util::setHidden(first);
    const QStringList before = hiddenList(dir);
    {
        FileSizeLimit limit(100);
        QVERIFY(limit.isActive());
        Util::setHidden(second);
    }
    QCOMPARE(hiddenList(dir), before);
    // The two pictures and .hidden make three; a temporary file left by the failed write would be
    // a fourth.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

QTEST_GUILESS_MAIN(TestHiddenFileAttribute)
#include "tst_hiddenfileattribute.moc"
