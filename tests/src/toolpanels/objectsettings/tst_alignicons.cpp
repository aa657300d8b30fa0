// The text panel's alignment buttons on a screen at 150 %: their icons' lines,
// one unit thick, are solid device pixels, not a dark row beside a grey one.

#include "toolpanels/fontpicker/globalfamiliesmenu.h"
#include "toolpanels/objectsettings/textobjectsettings.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"

#include "../../widgettest.h"
#include "panelstest.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

int distance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

} // namespace

class TestAlignIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linesAreSolid_data();
    void linesAreSolid();
};

void TestAlignIcons::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 1.5);
    QVERIFY(GlobalFamiliesMenu::createInstance(nullptr, 1010, 19, 1088));
}

void TestAlignIcons::linesAreSolid_data()
{
    // Where the panel sits in its window: its icons start on a whole device
    // pixel or half way through one.
    QTest::addColumn<int>("offset");
    QTest::newRow("even") << 10;
    QTest::newRow("odd") << 11;
}

void TestAlignIcons::linesAreSolid()
{
    QFETCH(int, offset);
    TextObjectSettings *panel = TextObjectSettings::instance();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(offset, offset, 0, 0);
    layout->addWidget(panel);
    window.resize(360, 900);
    panel->show();
    QVERIFY(WidgetTest::showAndActivate(&window));
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.devicePixelRatio(), 1.5);
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("alignicons-%1.png").arg(offset)));

    const auto *group = panel->findChild<CButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(group);
    QCOMPARE(group->buttons().size(), 4);
    for (CButton *button : group->buttons()) {
        const QRect icon(button->mapTo(&window, button->iconRect().topLeft()), button->iconRect().size());
        QVERIFY(!icon.isEmpty());
        const QRect device(int(std::floor(icon.x() * 1.5)) - 1, int(std::floor(icon.y() * 1.5)) - 1,
                           int(std::ceil(icon.width() * 1.5)) + 2, int(std::ceil(icon.height() * 1.5)) + 2);
        const QRgb background = shot.pixel(device.topLeft());
        QRgb ink = background;
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x)
                if (distance(shot.pixel(x, y), background) > distance(ink, background))
                    ink = shot.pixel(x, y);
        QVERIFY2(distance(ink, background) > 100, qPrintable(button->toolTip()));
        // A line's edge half way through a device pixel leaves it half
        // grey; the drawing's own fractions of a unit (a line 12.1 units
        // long) leave no more than a trace.
        const int tolerance = distance(ink, background) / 4;
        QStringList grey;
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                if (distance(p, background) > tolerance && distance(p, ink) > tolerance)
                    grey << QStringLiteral("%1,%2").arg(x - device.left()).arg(y - device.top());
            }
        QVERIFY2(grey.isEmpty(),
                 qPrintable(QStringLiteral("%1 grey pixels: %2").arg(grey.size()).arg(grey.mid(0, 12).join(' '))));
    }
    panel->setParent(CSystemTools::instance()->mainWindow());
    TextObjectSettings::destroyInstance();
}

OBJECT_SETTINGS_TEST_MAIN(TestAlignIcons)

#include "tst_alignicons.moc"
