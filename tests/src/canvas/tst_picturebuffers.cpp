#include "canvas/gl/picturebuffers.h"

#include <QtTest>

#include <memory>
#include <thread>

class TestPictureBuffers : public QObject
{
    Q_OBJECT

private slots:
    void handsOutDroppedBuffersAgain();
    void picturesOutliveThePool();
};

void TestPictureBuffers::handsOutDroppedBuffersAgain()
{
    PictureBuffers buffers(QSize(5, 3), 1);
    QImage first = buffers.picture();
    QCOMPARE(first.size(), QSize(5, 3));
    QCOMPARE(first.format(), QImage::Format_ARGB32);
    first.fill(Qt::green);
    const uchar *bits = first.constBits();

    QImage second = buffers.picture();
    QVERIFY(second.constBits() != bits);
    // The picture's own: drawing into it makes no copy.
    const uchar *secondBits = second.constBits();
    second.fill(Qt::red);
    QCOMPARE(second.constBits(), secondBits);

    // A copy still holds the buffer; the last one gives it back.
    QImage copy = first;
    first = QImage();
    const QImage third = buffers.picture();
    QVERIFY(third.constBits() != bits);
    QCOMPARE(copy.pixel(4, 2), qRgb(0, 255, 0));
    copy = QImage();
    QCOMPARE(buffers.picture().constBits(), bits);
}

void TestPictureBuffers::picturesOutliveThePool()
{
    QImage picture;
    {
        PictureBuffers buffers(QSize(4, 4), 2);
        picture = buffers.picture();
        QImage spare = buffers.picture();
        spare = QImage();
    }
    picture.fill(Qt::blue);
    QCOMPARE(picture.pixel(3, 3), qRgb(0, 0, 255));

    // The last copy may go on another thread, with the pool alive or not.
    PictureBuffers buffers(QSize(8, 8), 1);
    QImage elsewhere = buffers.picture();
    std::thread([moved = std::move(elsewhere)]() mutable { moved = QImage(); }).join();
    QVERIFY(!buffers.picture().isNull());
    std::thread([moved = std::move(picture)]() mutable { moved = QImage(); }).join();
}

QTEST_GUILESS_MAIN(TestPictureBuffers)
#include "tst_picturebuffers.moc"
