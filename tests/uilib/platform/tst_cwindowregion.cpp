/*
 * Checks that a region can be set on, read back from and taken off a shown window, separately for
 * the input and the visible kind. get() and create() hand out regions the caller must destroy,
 * which Region does at the end of its scope; a successful set() takes the region over, a failed
 * one does not.
 */
#include "uilib/platform/cwindowregion.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

struct RegionDeleter
{
    void operator()(NativeRegion *r) const { CWindowRegion::destroy(r); }
};
using Region = std::unique_ptr<NativeRegion, RegionDeleter>;

} // namespace

class TstCWindowRegion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setGetRemove_data();
    void setGetRemove();
    void kindsAreSeparate();
    void unknownWindowFails();
};

void TstCWindowRegion::initTestCase()
{
    // A failure here makes QTest skip the tests, which cannot work without the support.
    QVERIFY(CWindowRegion::isSupported());
}

void TstCWindowRegion::setGetRemove_data()
{
    QTest::addColumn<int>("kind");
    // The kind travels as int, which needs no metatype declaration, and is cast back in the test.
    QTest::newRow("input") << int(CWindowRegion::Input);
    QTest::newRow("visible") << int(CWindowRegion::Visible);
}

void TstCWindowRegion::setGetRemove()
{
    QFETCH(int, kind);
    const auto k = CWindowRegion::Kind(kind);
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const WId id = window.internalWinId();

    QVERIFY(!Region(CWindowRegion::get(id, k))); // none set

    // Two separate rectangles, so that a bounding box read back in place of the shape would be
    // noticed.
    const QRegion shape = QRegion(0, 0, 50, 50) + QRegion(100, 20, 30, 30);
    QVERIFY(CWindowRegion::set(id, k, CWindowRegion::create(shape)));
    Region read(CWindowRegion::get(id, k));
    QVERIFY(read);
    QVERIFY(read->rects.xored(shape).isEmpty());

    // A null region removes what is set, and get() answers null again.
    QVERIFY(CWindowRegion::set(id, k, nullptr));
    QVERIFY(!Region(CWindowRegion::get(id, k)));
}

void TstCWindowRegion::kindsAreSeparate()
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const WId id = window.internalWinId();
    QVERIFY(CWindowRegion::set(id, CWindowRegion::Input, CWindowRegion::create(QRegion(0, 0, 10, 10))));
    QVERIFY(!Region(CWindowRegion::get(id, CWindowRegion::Visible)));
    QVERIFY(CWindowRegion::set(id, CWindowRegion::Input, nullptr));
}

// The caller keeps a region that could not be applied.
void TstCWindowRegion::unknownWindowFails()
{
    Region region(CWindowRegion::create(QRegion(0, 0, 10, 10)));
    // Passed with get(), not release(): as set() fails, the region must still own it for the
    // second try and the comparison at the end.
    QVERIFY(!CWindowRegion::set(0x7fffffe, CWindowRegion::Visible, region.get()));
    QVERIFY(!CWindowRegion::set(0, CWindowRegion::Visible, region.get()));
    QVERIFY(!Region(CWindowRegion::get(0x7fffffe, CWindowRegion::Input)));
    QCOMPARE(region->rects, QRegion(0, 0, 10, 10));
}

QTEST_MAIN(TstCWindowRegion)

#include "tst_cwindowregion.moc"
