/*
 * Builds small one-colour SVG and PNG files in a temporary directory, asks for icons by path and
 * judges the result from the pixels that come back. The fixture files are written once by
 * initTestCase and have to exist before the other tests run. Lookups go through the repository of
 * the running application, so an icon loaded by one test is still there in the next. Tests that
 * need their own set of state variants write it to a separate directory and build the icon object
 * directly, without the repository.
 */
#include <QtTest>

#include <QPainter>
#include <QTemporaryDir>

#include "../themedtestmain.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/cache/cresourcecache.h"
#include "uilib/icons/cicon.h"
#include "uilib/icons/ciconcustom.h"
#include "uilib/icons/ciconnone.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/ciconstandard.h"
#include "uilib/icons/drawicon.h"

namespace {

// The first arg() replaces every %1 at once, so the picture's own size and the filled square stay
// equal; the second fills in %2. The colour name is plain #rrggbb, so any alpha in the colour is
// dropped.
QByteArray svg(const QColor &color, int size = 16)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">"
                          "<rect width=\"%1\" height=\"%1\" fill=\"%2\"/></svg>")
        .arg(size)
        .arg(color.name())
        .toUtf8();
}

// A failing QVERIFY leaves this helper but not its caller: the test is marked as failed and still
// runs on. The file is closed when the function returns, so an icon can read it right after.
void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The size is in real pixels. A "@2x" file for a 16 unit icon is therefore written with 32, as
// nothing here derives it from the name.
void writePng(const QString &path, const QColor &color, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path, "PNG"));
}

// The colour in the middle of a state's picture; transparent for a null one.
QColor centre(const CIcon *icon, int state, const QColor &tint = QColor(), double ratio = 1.0)
{
    // The image is measured in device pixels, so the middle is taken from its real width: at ratio
    // 2 the 16 x 16 request gives 32 pixels and pixel 16 is read.
    const QPixmap pm = icon->pixmap(ratio, QSize(16, 16), tint, state);
    if (pm.isNull())
        return QColor(0, 0, 0, 0);
    const QImage image = pm.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

CIconRepo *repo()
{
    return CIconRepo::instance();
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingPathsShareTheNoneIcon();
    void onePerPath();
    void failedLoadKeepsEmptyPathForNone();
    void upperCaseSvgIsSvg();
    void svgFallbacks_data();
    void svgFallbacks();
    void rasterFallbacks();
    void rasterScalesWithoutPlainFile();
    void cacheKeys();
    void tintAlpha();
    void paintFollowsAnimation();
    void drawIconSnapsAtFractionalRatio();
    void thinLinesStaySolid_data();
    void thinLinesStaySolid();
    void addIconKeepsFirst();

private:
    // Joins the name to the directory without looking at the disk, so it also serves for paths
    // that are meant to be missing.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // The files stay until the test object is destroyed, so a variant that is read late is still
    // found.
    QTemporaryDir m_dir;
};

void TestIcons::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(repo());
    QCOMPARE(repo()->parent(), qApp);
    // The cast is unchecked: the main function has to create a CApplicaiton, a plain QApplication
    // would not do here.
    QCOMPARE(static_cast<CApplicaiton *>(qApp)->iconRepo(), repo());
    write(file("plain.svg"), svg(Qt::red));
    // 24 instead of 16, so that the size reported later can only come from this file.
    write(file("BIG.SVG"), svg(Qt::red, 24));
    write(file("broken.svg"), "not an svg");
    writePng(file("star.png"), Qt::red, 16);
    writePng(file("star@2x.png"), Qt::red, 32);
    writePng(file("starPress.png"), Qt::green, 16);
    // There is deliberately no plain starHigh.png beside it; rasterFallbacks relies on that.
    writePng(file("starHigh@2x.png"), Qt::blue, 32);
    write(file("starOff.png"), "no picture in here");
    // Again without a plain hidpi.png, for rasterScalesWithoutPlainFile.
    writePng(file("hidpi@2x.png"), Qt::blue, 32);
}

// A path without a file does not give null but one shared icon object, whatever the extension, so
// callers can use the result without a check.
void TestIcons::missingPathsShareTheNoneIcon()
{
    CIcon *a = repo()->icon(file("missing-a.svg"));
    CIcon *b = repo()->icon(file("missing-b.png"));
    QCOMPARE(a, b);
    QVERIFY(dynamic_cast<CIconNone *>(a));
    QVERIFY(!a->isValid());
    // Even this icon returns a real pixmap of the requested size, in device pixels: 10 * 1.5 = 15.
    // Pixel (7, 7) is its middle.
    const QPixmap pm = a->pixmap(1.5, QSize(10, 10), QColor(), CIcon::Normal);
    QCOMPARE(pm.size(), QSize(15, 15));
    QCOMPARE(pm.toImage().pixelColor(7, 7).alpha(), 0);
    QCOMPARE(repo()->icon(QString()), a);
}

void TestIcons::onePerPath()
{
    CIcon *svgIcon = repo()->icon(file("plain.svg"));
    QCOMPARE(repo()->icon(file("plain.svg")), svgIcon);
    // The byte string spells the same path, so it has to lead to the same entry and not to a
    // second icon.
    QCOMPARE(repo()->iconUtf8(file("plain.svg").toUtf8().constData()), svgIcon);
    // The class follows from the extension: the SVG gives a CIconCustom, the PNG below a
    // CIconStandard.
    QVERIFY(dynamic_cast<CIconCustom *>(svgIcon));
    QVERIFY(svgIcon->isValid());
    QCOMPARE(svgIcon->size(), QSize(16, 16));
    QCOMPARE(svgIcon->path(), file("plain.svg"));
    CIcon *raster = repo()->icon(file("star.png"));
    QVERIFY(dynamic_cast<CIconStandard *>(raster));
    QCOMPARE(repo()->icon(file("star.png")), raster);
}

void TestIcons::failedLoadKeepsEmptyPathForNone()
{
    CIcon *none = repo()->icon(file("missing.svg"));
    CIcon *broken = repo()->icon(file("broken.svg"));
    // The file exists, so this is an icon of its own that failed to load, unlike a missing file,
    // which gives the shared none icon.
    QVERIFY(broken != none);
    QVERIFY(!broken->isValid());
    // The icon reports an empty path although it is stored under the file's path. If the
    // repository went by path(), the broken icon could take the place of the none icon.
    QVERIFY(broken->path().isEmpty());
    QVERIFY(broken->pixmap(1, QSize(8, 8), QColor(), CIcon::Normal).isNull());
    // Remembered under its own path; the empty path still gives the none icon.
    QCOMPARE(repo()->icon(file("broken.svg")), broken);
    QCOMPARE(repo()->icon(QString()), none);
    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    // The icon's pixmap is null here, so drawing has to leave the target as it was.
    drawIcon(broken, &p, QRect(0, 0, 10, 10), Qt::AlignCenter, QSize(), QColor(), CIcon::Normal);
    p.end();
    QCOMPARE(target.pixelColor(5, 5).alpha(), 0);
}

void TestIcons::upperCaseSvgIsSvg()
{
    CIcon *icon = repo()->icon(file("BIG.SVG"));
    QVERIFY(dynamic_cast<CIconCustom *>(icon));
    QCOMPARE(icon->size(), QSize(24, 24));
}

void TestIcons::svgFallbacks_data()
{
    QTest::addColumn<QStringList>("variants"); // suffixes present, each drawn in its own colour
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QStringList>("expected"); // the variant each state shows ("" = normal)
    // Single-bit state values in the order of the last row below: 2 is hovered, 4 pressed, 8
    // disabled, and 16 to 128 are checked and its three variants. The entry at index i of the
    // expected list belongs to the state at index i.
    const QList<int> all{2, 4, 8, 16, 32, 64, 128};
    QTest::newRow("none") << QStringList() << all << QStringList{"", "", "", "", "", "", ""};
    // The checked states (16 to 128) borrow the pressed picture when no checked one exists;
    // hovered and disabled go back to the normal one.
    QTest::newRow("pressed only") << QStringList{"-pressed"} << all
                                  << QStringList{"", "-pressed", "", "-pressed", "-pressed", "-pressed", "-pressed"};
    // Once a checked picture exists, the checked states without their own file use it: 32 and 128
    // show "-checked". Plain pressed (4) does not borrow from it and shows the normal picture.
    QTest::newRow("checked") << QStringList{"-hover", "-checked", "-checked-pressed"} << all
                             << QStringList{"-hover", "", "", "-checked", "-checked", "-checked-pressed", "-checked"};
    QTest::newRow("all") << QStringList{"-hover", "-pressed", "-disabled", "-checked", "-checked-hover",
                                        "-checked-pressed", "-checked-disabled"}
                         << all
                         << QStringList{"-hover", "-pressed", "-disabled", "-checked", "-checked-hover",
                                        "-checked-pressed", "-checked-disabled"};
}

void TestIcons::svgFallbacks()
{
    QFETCH(QStringList, variants);
    QFETCH(QList<int>, states);
    QFETCH(QStringList, expected);
    const QStringList suffixes{"", "-hover", "-pressed", "-disabled", "-checked", "-checked-hover",
                               "-checked-pressed", "-checked-disabled"};
    // The index times 40 gives hues from 0 to 280, all different, so a wrong variant shows as a
    // wrong colour. "-checked" is index 4 and gets hue 160. A suffix has to be in the list,
    // otherwise the index is -1.
    const auto colourOf = [&](const QString &suffix) { return QColor::fromHsv(suffixes.indexOf(suffix) * 40, 255, 255); };
    // A fresh directory for each row; variants left over from another row would hide the
    // fallbacks.
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.svg");
    write(path, svg(colourOf("")));
    for (const QString &v : variants)
        write(dir.filePath("icon" + v + ".svg"), svg(colourOf(v)));
    // A broken variant file falls back as a missing one does.
    if (!variants.contains("-disabled"))
        write(dir.filePath("icon-disabled.svg"), "broken");
    CIconCustom icon(path);
    // Compared as rgba() because QColor equality also looks at the colour model, and these colours
    // are made as HSV while the pixels are RGB.
    QCOMPARE(centre(&icon, CIcon::Normal).rgba(), colourOf("").rgba());
    for (int i = 0; i < states.size(); ++i)
        QCOMPARE(centre(&icon, states[i]).rgba(), colourOf(expected[i]).rgba());
}

void TestIcons::rasterFallbacks()
{
    CIconStandard icon(file("star.png"));
    QVERIFY(icon.isValid());
    QCOMPARE(icon.size(), QSize(16, 16));
    QCOMPARE(centre(&icon, CIcon::Normal), QColor(Qt::red));
    // Raster variants are named by a suffix without a dash: starPress.png is the pressed picture
    // of star.png.
    QCOMPARE(centre(&icon, CIcon::Pressed), QColor(Qt::green));
    // The hovered variant exists only with a scale suffix: not used.
    QCOMPARE(centre(&icon, CIcon::Hovered), QColor(Qt::red));
    // Checked falls back to pressed, the checked variants to checked.
    QCOMPARE(centre(&icon, CIcon::Checked), QColor(Qt::green));
    // Two steps of fallback: checked hovered goes to checked, and checked to pressed, which is
    // green.
    QCOMPARE(centre(&icon, CIcon::CheckedHovered), QColor(Qt::green));
    // starOff.png exists but holds no picture: no fallback, nothing drawn.
    QVERIFY(icon.pixmap(1, QSize(16, 16), QColor(), CIcon::Disabled).isNull());
    // The 2x picture serves ratio 2.
    const QPixmap big = icon.pixmap(2, QSize(16, 16), QColor(), CIcon::Normal);
    // 32 device pixels marked with ratio 2 still take up 16 x 16 units when drawn.
    QCOMPARE(big.size(), QSize(32, 32));
    QCOMPARE(big.devicePixelRatio(), 2.0);
}

void TestIcons::rasterScalesWithoutPlainFile()
{
    CIconStandard direct(file("hidpi.png"));
    QVERIFY(direct.isValid());
    QCOMPARE(direct.size(), QSize(32, 32));
    QCOMPARE(centre(&direct, CIcon::Normal), QColor(Qt::blue));
    // The repository goes by the exact path, so the same name gives the none icon there.
    QVERIFY(dynamic_cast<CIconNone *>(repo()->icon(file("hidpi.png"))));
}

void TestIcons::cacheKeys()
{
    // The cache keys are spelled out in full, so a change to their format in either icon class
    // shows up here. The closing parenthesis is part of the key.
    CResourceCache *cache = repo()->cache();
    CIcon *svgIcon = repo()->icon(file("plain.svg"));
    const QPixmap tinted = svgIcon->pixmap(1.5, QSize(16, 16), QColor(0, 0, 255, 128), CIcon::Checked);
    QCOMPARE(tinted.size(), QSize(24, 24));
    QCOMPARE(tinted.devicePixelRatio(), 1.5);
    // Path, tint, tint alpha, ratio, width and height in device pixels, state: 16 * 1.5 = 24, and
    // the last 16 is the checked state.
    const QString svgKey = QStringLiteral("CIcon-%1-#0000ff-128-1.5-24-24-16)").arg(file("plain.svg"));
    QPixmap found;
    QVERIFY(cache->find(svgKey, &found));
    // Equal cache keys mean that both pixmaps share the same data, so the stored one is the one
    // that was returned.
    QCOMPARE(found.cacheKey(), tinted.cacheKey());
    // An invalid size stands for the icon's own 16 x 16, and an invalid tint puts "original" in
    // both the colour and the alpha field.
    svgIcon->pixmap(1, QSize(), QColor(), CIcon::Normal);
    QVERIFY(cache->find(QStringLiteral("CIcon-%1-original-original-1-16-16-1)").arg(file("plain.svg")), nullptr));

    CIcon *raster = repo()->icon(file("star.png"));
    raster->pixmap(1.25, QSize(16, 16), QColor(10, 20, 30, 40), CIcon::Normal);
    // The raster key has no alpha field: the tint's 40 does not appear, since raster tinting
    // ignores it (see tintAlpha). 16 * 1.25 = 20.
    QVERIFY(cache->find(QStringLiteral("CIcon-%1-#0a141e-1.25-20-20-1)").arg(file("star.png")), nullptr));
    // A second request is the cached pixmap.
    QCOMPARE(svgIcon->pixmap(1.5, QSize(16, 16), QColor(0, 0, 255, 128), CIcon::Checked).cacheKey(),
             tinted.cacheKey());
}

void TestIcons::tintAlpha()
{
    CIcon *svgIcon = repo()->icon(file("plain.svg"));
    const QColor svgPixel = centre(svgIcon, CIcon::Normal, QColor(0, 0, 255, 128));
    // The tint's alpha carries over to the SVG picture; the margin of one allows for rounding in
    // premultiplied pixels.
    QVERIFY(qAbs(svgPixel.alpha() - 128) <= 1);
    QCOMPARE(svgPixel.blue(), 255);
    QCOMPARE(svgPixel.red(), 0);
    const QColor rasterPixel = centre(repo()->icon(file("star.png")), CIcon::Normal, QColor(0, 0, 255, 128));
    // The same tint on a raster icon comes out opaque, so its alpha is not used.
    QCOMPARE(rasterPixel, QColor(0, 0, 255));

    // Drawn over white, the half-opaque tinted SVG gives an even mix.
    QImage target(16, 16, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter p(&target);
    drawIcon(svgIcon, &p, QRect(0, 0, 16, 16), Qt::AlignCenter, QSize(), QColor(0, 0, 255, 128), CIcon::Normal);
    p.end();
    const QColor mixed = target.pixelColor(8, 8);
    // White shows through by (255 - 128) / 255, which leaves red at about 127; blue is 255 in both
    // colours and stays there. A tint alpha applied twice would leave red far higher.
    QVERIFY2(qAbs(mixed.red() - 127) <= 2 && mixed.blue() == 255, qPrintable(mixed.name()));
}

void TestIcons::paintFollowsAnimation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("state.svg");
    write(path, svg(Qt::red));
    write(dir.filePath("state-hover.svg"), svg(Qt::blue));
    write(dir.filePath("state-pressed.svg"), svg(Qt::green));
    CIconCustom icon(path);
    CAnimationWidget animation(0, nullptr);
    // With animation off and false passed to the setters, each state has to be reached at once: no
    // event loop runs between a setter and the pixel read after it.
    animation.setAnimationEnabled(false);
    animation.setDisabledOpacityFactor(0.6);
    // Paints anew on each call, so the pixel reflects the animator's state at that moment.
    const auto at = [&](const QColor &tint = QColor()) {
        return icon.paint(1, QSize(16, 16), tint, &animation).toImage().pixelColor(8, 8);
    };
    QCOMPARE(at(), QColor(Qt::red));
    animation.setHovered(true, false);
    QCOMPARE(at(), QColor(Qt::blue));
    // Hovered is still set, so this also shows that pressed wins over hovered.
    animation.setPressed(true, false);
    QCOMPARE(at(), QColor(Qt::green));
    // With a tint only the normal picture, in the tint.
    QCOMPARE(at(Qt::black), QColor(Qt::black));
    animation.setPressed(false, false);
    animation.setHovered(false, false);
    animation.setDisabled(true, false);
    // The factor is the part taken away: 0.4 * 255 = 102. There is no disabled file, so the normal
    // picture is dimmed instead.
    QVERIFY(qAbs(at().alpha() - 102) <= 1); // 1 - 0.6
    // A tinted icon is not dimmed when disabled.
    QCOMPARE(at(Qt::black).alpha(), 255);

    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    animation.setDisabled(false, false);
    // Bottom right in 20 x 20 puts the 8 x 8 icon on pixels 12 to 19: (15, 15) is inside, (11, 11)
    // just outside.
    drawIconWithProgress(&icon, &p, QRect(0, 0, 20, 20), Qt::AlignRight | Qt::AlignBottom, QSize(8, 8), QColor(),
                         &animation);
    p.end();
    QCOMPARE(target.pixelColor(15, 15), QColor(Qt::red));
    QCOMPARE(target.pixelColor(11, 11).alpha(), 0);
}

void TestIcons::drawIconSnapsAtFractionalRatio()
{
    CIcon *icon = repo()->icon(file("plain.svg"));
    QImage target(14, 14, QImage::Format_ARGB32_Premultiplied); // 11.2 x 11.2 units
    // Set before the painter is created, so that the painter works in units of 1.25 device pixels
    // from the start.
    target.setDevicePixelRatio(1.25);
    target.fill(Qt::transparent);
    QPainter p(&target);
    // Centred in (0, 0, 11, 11) the 8 x 8 icon lies at 1, which snaps to 0.8: device pixel 1.
    drawIcon(icon, &p, QRect(0, 0, 11, 11), Qt::AlignCenter, QSize(8, 8), QColor(), CIcon::Normal);
    p.end();
    QCOMPARE(target.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(target.pixelColor(1, 1), QColor(Qt::red));
    // 8 units are 8 * 1.25 = 10 device pixels, so the icon covers 1 to 10 and pixel 11 is empty
    // again. Without the snap the edges would be blended.
    QCOMPARE(target.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(target.pixelColor(11, 11).alpha(), 0);
}

void TestIcons::thinLinesStaySolid_data()
{
    QTest::addColumn<double>("ratio");
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("175 %") << 1.75;
    QTest::newRow("250 %") << 2.5;
}

// Six lines one unit thick, three units apart, as a justified-text icon
// draws them: every row is ink or empty, and each line as thick as the next.
void TestIcons::thinLinesStaySolid()
{
    // At 1.25 a unit is not a whole number of pixels, so lines scaled as they are would get
    // half-covered rows or differing thickness.
    QFETCH(double, ratio);
    QString rects;
    for (int y = 3; y <= 18; y += 3)
        rects += QStringLiteral("<rect x=\"3\" y=\"%1\" width=\"16\" height=\"1\"/>").arg(y);
    // The file is rewritten for each row with the same content. It has no width or height, so the
    // size has to come from the viewBox.
    write(file("lines.svg"), QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 22 22\">%1</svg>")
                                 .arg(rects)
                                 .toUtf8());
    CIconCustom icon(file("lines.svg"));
    QVERIFY(icon.isValid());
    const QImage image = icon.pixmap(ratio, QSize(22, 22), QColor(), CIcon::Normal).toImage();
    // 22 * 1.25 = 27.5 becomes 28, and 22 * 1.75 = 38.5 becomes 39.
    QCOMPARE(image.height(), qRound(22 * ratio));
    // The lines run from x = 3 to 19 of 22, so the middle column crosses all six.
    const int column = image.width() / 2;
    QList<int> lines;
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
        const int alpha = qAlpha(image.pixel(column, y));
        QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(alpha)));
        if (alpha == 255) {
            ++run;
        } else if (run > 0) {
            // A line is counted when the first empty row after it is met. The last line ends at 19
            // of 22 units, so such a row follows it too.
            lines << run;
            run = 0;
        }
    }
    QCOMPARE(lines.size(), 6);
    // As many entries equal to the first as there are lines: the same thickness throughout.
    QCOMPARE(lines.count(lines.first()), 6);
}

void TestIcons::addIconKeepsFirst()
{
    class Indicator : public CIcon
    {
    public:
        // The path is the name under which addIcon files the icon, so it has to be set before
        // registering.
        explicit Indicator(const QString &kind) { setPath(kind); }
        bool isValid() const override { return true; }
    };
    // The library's own indicators are registered already; a kind of its own.
    auto *first = new Indicator(QStringLiteral("SampleIndicator1"));
    repo()->addIcon(first);
    repo()->addIcon(nullptr);
    QCOMPARE(repo()->icon(QStringLiteral("SampleIndicator1")), first);
    // On the stack: if the repository kept or deleted this duplicate, it would be left with a
    // dangling pointer or free memory that is not on the heap.
    Indicator second(QStringLiteral("SampleIndicator1"));
    repo()->addIcon(&second); // left with the caller
    QCOMPARE(repo()->icon(QStringLiteral("SampleIndicator1")), first);
}

UILIB_THEMED_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
