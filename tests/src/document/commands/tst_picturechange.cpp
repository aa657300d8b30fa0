#include "document/commands/picturechange.h"

#include <QImage>
#include <QtTest>

namespace {

// No two neighbouring pixels alike, in every byte of the pixel.
QImage pattern(const QSize &size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7 + y) & 255, (y * 13 + x) & 255, (x * y + 90) & 255, 255));
    return image.convertToFormat(format);
}

// One byte of each pixel of the box changed: the last one of the pixels on
// the box's left edge, the first one elsewhere, so that a box rounded to the
// wrong pixel misses them.
QImage changedIn(const QImage &picture, const QRect &box)
{
    QImage changed = picture.copy();
    const int bytesPerPixel = changed.depth() / 8;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        uchar *line = changed.scanLine(y);
        for (int x = box.left(); x <= box.right(); ++x) {
            const int byte = x == box.left() ? bytesPerPixel - 1 : 0;
            line[x * bytesPerPixel + byte] ^= 0x5a;
        }
    }
    return changed;
}

} // namespace

class TestPictureChange : public QObject
{
    Q_OBJECT
private slots:
    void boxOfTheChange_data();
    void boxOfTheChange();
    void keptWhole_data();
    void keptWhole();
    void wrongPictureGivesNothing();
};

void TestPictureChange::boxOfTheChange_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QRect>("box");
    const QImage::Format argb = QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("inside") << argb << QRect(40, 30, 25, 12);
    QTest::newRow("one pixel in the top-left corner") << argb << QRect(0, 0, 1, 1);
    QTest::newRow("one pixel in the bottom-right corner") << argb << QRect(199, 149, 1, 1);
    QTest::newRow("along the right edge") << argb << QRect(170, 0, 30, 150);
    QTest::newRow("one column") << argb << QRect(77, 10, 1, 60);
    QTest::newRow("three bytes a pixel") << QImage::Format_RGB888 << QRect(13, 21, 31, 17);
    QTest::newRow("one byte a pixel") << QImage::Format_Grayscale8 << QRect(3, 140, 90, 10);
    QTest::newRow("eight bytes a pixel") << QImage::Format_RGBA64 << QRect(101, 55, 9, 40);
    QTest::newRow("nothing changed") << argb << QRect();
}

void TestPictureChange::boxOfTheChange()
{
    QFETCH(QImage::Format, format);
    QFETCH(QRect, box);
    const QImage before = pattern(QSize(200, 150), format);
    const QImage after = box.isEmpty() ? before.copy() : changedIn(before, box);
    QCOMPARE(PictureChange::changedRect(before, after), box);

    PictureChange change(before, after);
    QVERIFY(change.isPartial());
    QCOMPARE(change.rect(), box);
    // Each picture made from the other, bit for bit and in its format, as
    // often as the edit is undone and redone.
    for (int round = 0; round < 2; ++round) {
        const QImage undone = change.undo(after);
        QCOMPARE(undone.format(), format);
        QCOMPARE(undone, before);
        QCOMPARE(change.redo(undone), after);
    }
    // The pictures given stay as they were: they may be shared.
    QCOMPARE(after, box.isEmpty() ? before : changedIn(before, box));
}

void TestPictureChange::keptWhole_data()
{
    QTest::addColumn<QImage>("before");
    QTest::addColumn<QImage>("after");
    const QImage picture = pattern(QSize(120, 80), QImage::Format_ARGB32);
    QImage otherResolution = changedIn(picture, QRect(5, 5, 2, 2));
    otherResolution.setDotsPerMeterX(picture.dotsPerMeterX() + 100);
    QImage withText = changedIn(picture, QRect(5, 5, 2, 2));
    withText.setText(QStringLiteral("Comment"), QStringLiteral("removed"));

    QTest::newRow("another size") << picture << pattern(QSize(80, 120), QImage::Format_ARGB32);
    QTest::newRow("another format") << picture << changedIn(picture, QRect(5, 5, 2, 2)).convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("most of the picture") << picture << changedIn(picture, QRect(0, 0, 120, 41));
    QTest::newRow("another resolution") << picture << otherResolution;
    QTest::newRow("another text") << picture << withText;
    QTest::newRow("a colour table") << picture.convertToFormat(QImage::Format_Indexed8)
                                    << changedIn(picture, QRect(5, 5, 2, 2)).convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("no picture before") << QImage() << picture;
}

void TestPictureChange::keptWhole()
{
    QFETCH(QImage, before);
    QFETCH(QImage, after);
    PictureChange change(before, after);
    QVERIFY(!change.isPartial());
    QCOMPARE(change.rect(), after.rect());
    QCOMPARE(change.undo(after), before);
    QCOMPARE(change.redo(before), after);
    // Whatever the picture shown, the whole picture before comes back, and
    // redo gives back the one that undo replaced.
    const QImage other = pattern(QSize(30, 20), QImage::Format_RGB32);
    QCOMPARE(change.undo(other), before);
    QCOMPARE(change.redo(QImage()), other);
}

void TestPictureChange::wrongPictureGivesNothing()
{
    const QImage before = pattern(QSize(200, 150), QImage::Format_ARGB32);
    const QImage after = changedIn(before, QRect(10, 10, 20, 20));
    PictureChange change(before, after);
    QVERIFY(change.isPartial());
    QVERIFY(change.redo(before).isNull());
    QVERIFY(change.undo(after.copy(0, 0, 100, 150)).isNull());
    QVERIFY(change.redo(before).isNull());
    QVERIFY(change.undo(after.convertToFormat(QImage::Format_RGB32)).isNull());
    QVERIFY(PictureChange().undo(after).isNull());
    // The right picture again: all is there.
    QCOMPARE(change.undo(after), before);
    QVERIFY(change.redo(after.copy(0, 0, 100, 150)).isNull());
}

QTEST_GUILESS_MAIN(TestPictureChange)
#include "tst_picturechange.moc"
