#include "document/commands/picturechange.h"

#include <QImage>
#include <QtTest>

#include <cstring>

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

// Of one format and size, byte for byte (QImage's comparison leaves the
// unused byte of RGB32 out).
bool sameBytes(const QImage &a, const QImage &b)
{
    if (a.format() != b.format() || a.size() != b.size())
        return false;
    const size_t bytes = size_t(a.width()) * size_t(a.depth() / 8);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    }
    return true;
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
    QTest::addColumn<QImage::Format>("afterFormat");
    QTest::addColumn<QRect>("box");
    // A pixel before that the format after would not keep, or none.
    QTest::addColumn<QPoint>("lossy");
    const QImage::Format argb = QImage::Format_ARGB32;
    const QImage::Format premultiplied = QImage::Format_ARGB32_Premultiplied;
    const QImage::Format rgb = QImage::Format_RGB32;
    const QPoint none(-1, -1);
    QTest::newRow("inside") << premultiplied << premultiplied << QRect(40, 30, 25, 12) << none;
    QTest::newRow("one pixel in the top-left corner") << premultiplied << premultiplied << QRect(0, 0, 1, 1) << none;
    QTest::newRow("one pixel in the bottom-right corner")
        << premultiplied << premultiplied << QRect(199, 149, 1, 1) << none;
    QTest::newRow("along the right edge") << premultiplied << premultiplied << QRect(170, 0, 30, 150) << none;
    QTest::newRow("one column") << premultiplied << premultiplied << QRect(77, 10, 1, 60) << none;
    QTest::newRow("three bytes a pixel")
        << QImage::Format_RGB888 << QImage::Format_RGB888 << QRect(13, 21, 31, 17) << none;
    QTest::newRow("one byte a pixel")
        << QImage::Format_Grayscale8 << QImage::Format_Grayscale8 << QRect(3, 140, 90, 10) << none;
    QTest::newRow("eight bytes a pixel")
        << QImage::Format_RGBA64 << QImage::Format_RGBA64 << QRect(101, 55, 9, 40) << none;
    QTest::newRow("nothing changed") << premultiplied << premultiplied << QRect() << none;
    // A picture as opened, and the area removal's.
    QTest::newRow("no alpha to premultiplied") << rgb << premultiplied << QRect(40, 30, 25, 12) << none;
    QTest::newRow("no alpha to alpha") << rgb << argb << QRect(0, 0, 1, 1) << none;
    QTest::newRow("opaque alpha to premultiplied") << argb << premultiplied << QRect(170, 0, 30, 150) << none;
    QTest::newRow("three bytes to four") << QImage::Format_RGB888 << premultiplied << QRect(13, 21, 31, 17) << none;
    QTest::newRow("another format, nothing changed") << rgb << premultiplied << QRect() << none;
    QTest::newRow("a translucent pixel outside the box")
        << argb << premultiplied << QRect(40, 30, 25, 12) << QPoint(120, 100);
    QTest::newRow("a translucent pixel inside the box")
        << argb << premultiplied << QRect(40, 30, 25, 12) << QPoint(50, 35);
}

void TestPictureChange::boxOfTheChange()
{
    QFETCH(QImage::Format, format);
    QFETCH(QImage::Format, afterFormat);
    QFETCH(QRect, box);
    QFETCH(QPoint, lossy);
    QImage before = pattern(QSize(200, 150), format);
    if (lossy.x() >= 0)
        before.setPixel(lossy, qRgba(200, 100, 50, 3));
    const QImage converted = before.convertToFormat(afterFormat);
    const QImage after = box.isEmpty() ? converted : changedIn(converted, box);
    const QRect expected = lossy.x() >= 0 ? box.united(QRect(lossy, QSize(1, 1))) : box;
    QCOMPARE(PictureChange::changedRect(before, after), expected);

    PictureChange change(before, after);
    QVERIFY(change.isPartial());
    QCOMPARE(change.rect(), expected);
    // Each picture made from the other, byte for byte and in its format, as
    // often as the edit is undone and redone.
    for (int round = 0; round < 2; ++round) {
        const QImage undone = change.undo(after);
        QCOMPARE(undone.format(), format);
        QVERIFY(sameBytes(undone, before));
        QVERIFY(sameBytes(change.redo(undone), after));
    }
    // The pictures given stay as they were: they may be shared.
    QVERIFY(sameBytes(after, box.isEmpty() ? converted : changedIn(converted, box)));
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
    // Translucent all over: premultiplied alpha would not keep the colours.
    QImage translucent = picture;
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0x00ffffff) | (uint(x + y) % 200 + 20) << 24);
    QTest::newRow("a format that loses the colours") << translucent << changedIn(translucent, QRect(5, 5, 2, 2)).convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    // Sixteen bits a channel that eight do not hold.
    QImage deep(picture.size(), QImage::Format_RGBA64);
    for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x)
            deep.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 301 + y), quint16(y * 517), 1000, 65535));
    QTest::newRow("a format with fewer bits")
        << deep << changedIn(deep.convertToFormat(QImage::Format_ARGB32), QRect(5, 5, 2, 2));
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

    // Across formats each side takes only the picture in its own.
    const QImage opened = before.convertToFormat(QImage::Format_RGB32);
    const QImage removed = changedIn(before.convertToFormat(QImage::Format_ARGB32_Premultiplied), QRect(10, 10, 20, 20));
    PictureChange across(opened, removed);
    QVERIFY(across.isPartial());
    QVERIFY(across.undo(removed.convertToFormat(QImage::Format_RGB32)).isNull());
    QVERIFY(sameBytes(across.undo(removed), opened));
    // The picture after, shown again by a step of its own, is what redo gives.
    QVERIFY(sameBytes(across.redo(removed), removed));

    // Of the right size and format but another picture: one pixel outside
    // the box, or the picture after another step's render, takes no box.
    QImage touched = after.copy();
    touched.setPixel(150, 100, qRgba(1, 2, 3, 255));
    PictureChange guarded(before, after);
    QVERIFY(guarded.undo(touched).isNull());
    QVERIFY(sameBytes(guarded.undo(after), before));
    QImage touchedBefore = before.copy();
    touchedBefore.setPixel(150, 100, qRgba(1, 2, 3, 255));
    QVERIFY(guarded.redo(touchedBefore).isNull());
    // The picture before itself, as an exact copy, takes it.
    QVERIFY(sameBytes(guarded.undo(after), before));
    QVERIFY(sameBytes(guarded.redo(before.copy()), after));
}

QTEST_GUILESS_MAIN(TestPictureChange)
#include "tst_picturechange.moc"
