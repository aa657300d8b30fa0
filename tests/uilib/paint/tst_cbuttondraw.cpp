/*
 * Exercises CButtonDraw through its rectangles, size hints and painted pixels, with no visible
 * window. A test builds a Fixture, which ties a recording painter to a plain QWidget with a fixed
 * font and a 200 x 40 box, calls setters, and compares the result with sums worked out from font
 * metrics. Layout tests read the rectangles straight after the setters, while colour and elision
 * tests first go through paintImage with a CAnimationWidget that supplies the state. The icon file
 * lives in a temporary directory shared by all tests, so initTestCase must have run before
 * iconPath is called.
 */
#include "uilib/animation/canimationwidget.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/icons/cicon.h"
#include "uilib/paint/cbuttondraw.h"
#include "uilib/paint/cpainter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// Owned by initTestCase and cleanupTestCase. iconPath dereferences it unchecked, so it may be
// called only between those two.
QTemporaryDir *fixtures = nullptr;

// A 16 x 16 red square.
QString iconPath()
{
    const QString path = fixtures->filePath(QStringLiteral("square.svg"));
    // The file is written on the first call only; later tests reuse the same path.
    if (!QFile::exists(path)) {
        // The QFile closes at the end of this block, so the data is on disk before a painter gets
        // the path to load.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                   "<rect width='16' height='16' fill='#ff0000'/></svg>");
    }
    return path;
}

// Records what the setters report, so a test can tell a real change from a repeated value.
class Painter : public CButtonDraw
{
public:
    explicit Painter(QWidget *widget)
        : CButtonDraw(widget)
    {
    }
    // Keeps the texts in order; a second notification for the same text would show up as a second
    // entry.
    void textChanged(const QString &text) override { texts << text; }
    void sizeHintChanged(const QVariant &) override { ++hintChanges; }

    QStringList texts;
    // Fixture's own setter calls can raise this count, so a test that relies on it sets it to 0
    // first.
    int hintChanges = 0;
};

// A widget with a known font, the painter's text font, and a 200 x 40 box.
struct Fixture
{
    Fixture()
        : painter(&widget)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        // A pixel size, unlike a point size, does not vary with the screen's resolution.
        font.setPixelSize(12);
        widget.setFont(font);
        // This 4 is the gap that the expected positions and sums below are built on.
        painter.setIconSpacing(4);
        painter.setSize(QSize(200, 40));
    }

    // Expected sizes are measured with the widget's font instead of being written down, so the
    // tests hold for whatever font the platform substitutes.
    QSize textSize(const QString &text) const { return QFontMetrics(widget.font()).size(0, text); }
    QRect content() const { return QRect(0, 0, 200, 40); }

    // Must stay declared before painter: members are built in this order and destroyed in reverse,
    // so the painter's widget pointer is valid for the painter's whole life.
    QWidget widget;
    Painter painter;
};

// The size argument sets only the image. The layout box comes from the painter's own setSize, so a
// test that shrinks the box passes a matching size here if it wants the image to end at the box.
QImage paintImage(CButtonDraw &painter, const CAnimationWidget *animation, QSize size = QSize(200, 40))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it makes alpha 0 mean "not painted" and lets
    // two images be compared whole.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the context, and so ends painting, before the image is handed
        // back.
        CPainter context(&image);
        painter.paint(&context, animation);
    }
    return image;
}

// One colour in all eight slots, so a pixel check does not depend on which state's slot is picked.
StateColors solid(const QColor &c)
{
    return StateColors(c, c, c, c, c, c, c, c);
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase first and
// cleanupTestCase last; a slot ending in _data supplies the rows for the slot of the same name.
// Q_OBJECT is why the .moc file is included at the end of the source.
class TestButtonDraw : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void textCentred();
    void iconMovesNextToCentredText_data();
    void iconMovesNextToCentredText();
    void iconStaysLeftWithLeftAlignment();
    void iconOnlyIsCentred();
    void subTextBelowCentredAsBlock();
    void subTextBesideCentredAsRun();
    void indicatorTakesRightEdge();
    void elision();
    void sizeHint_data();
    void sizeHint();
    void minimumSizeHintByPolicy();
    void settersCompareFirst();
    void iconColours();
    void checkedIndicatorFallsBack();
    void subTextAloneCentredLikeText();
};

void TestButtonDraw::initTestCase()
{
    fixtures = new QTemporaryDir;
    // A failure here makes Qt Test skip the test functions, so none of them runs without a
    // directory.
    QVERIFY(fixtures->isValid());
}

void TestButtonDraw::cleanupTestCase()
{
    // QTemporaryDir removes the directory and the icon in it when destroyed.
    delete fixtures;
}

void TestButtonDraw::textCentred()
{
    Fixture f;
    f.painter.setText(QStringLiteral("Hello"));
    const QSize t = f.textSize(QStringLiteral("Hello"));
    // Centring can give half pixels, and toAlignedRect rounds outwards. A 31 wide text starts at
    // 84.5 and ends at 115.5, which becomes 84 to 116, one pixel wider than the text.
    const QRectF expected((200 - t.width()) / 2.0, (40 - t.height()) / 2.0, t.width(), t.height());
    QCOMPARE(f.painter.textRect(), expected.toAlignedRect());
    QVERIFY(!f.painter.iconRect().isValid());
}

void TestButtonDraw::iconMovesNextToCentredText_data()
{
    QTest::addColumn<int>("edge");
    QTest::newRow("left") << int(Qt::LeftEdge);
    QTest::newRow("right") << int(Qt::RightEdge);
}

void TestButtonDraw::iconMovesNextToCentredText()
{
    QFETCH(int, edge);
    Fixture f;
    f.painter.setIcon(iconPath());
    QVERIFY(f.painter.hasIcon());
    f.painter.setIconPosition(Qt::Edge(edge));
    f.painter.setText(QStringLiteral("Hello"));
    const QRect icon = f.painter.iconRect();
    const QRect text = f.painter.textRect();
    // Width left for the text once the icon and its gap are taken: 180.
    const int room = 200 - 16 - 4;
    QCOMPARE(icon.size(), QSize(16, 16));
    // The icon is centred vertically: (40 - 16) / 2 = 12.
    QCOMPARE(icon.top(), 12);
    if (edge == Qt::LeftEdge) {
        // Centred in the room right of the icon, the icon a gap left of it.
        QVERIFY(qAbs(text.center().x() - (20 + room / 2)) <= 1);
        // With centred text the icon leaves the box edge and follows the text. For a 30 wide text:
        // text left 20 + (180 - 30) / 2 = 95, icon left 95 - 4 - 16 = 75.
        QVERIFY(icon.left() > 0);
        // QRect::right() is the last pixel inside, hence the extra 1: 95 - 90 - 1 = 4. The
        // tolerance of 1 covers half-pixel rounding.
        QVERIFY(qAbs(text.left() - icon.right() - 1 - 4) <= 1);
    } else {
        // Mirrored case: the text is centred in 0 to 180, so its middle is near 90.
        QVERIFY(qAbs(text.center().x() - room / 2) <= 1);
        QVERIFY(icon.right() < 199);
        QVERIFY(qAbs(icon.left() - text.right() - 1 - 4) <= 1);
    }
}

void TestButtonDraw::iconStaysLeftWithLeftAlignment()
{
    Fixture f;
    f.painter.setIcon(iconPath());
    f.painter.setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.painter.setText(QStringLiteral("Hello"));
    // Text that is not centred leaves the icon at the box edge, and the text starts at 16 + 4 =
    // 20.
    QCOMPARE(f.painter.iconRect(), QRect(0, 12, 16, 16));
    QCOMPARE(f.painter.textRect().left(), 20);
}

void TestButtonDraw::iconOnlyIsCentred()
{
    Fixture f;
    f.painter.setIcon(iconPath());
    f.painter.setIconPosition(Qt::TopEdge);
    // Without text the edge setting has no effect and no gap is reserved: (200 - 16) / 2 = 92 and
    // (40 - 16) / 2 = 12. At 24 x 24 the same sums give 88 and 8.
    QCOMPARE(f.painter.iconRect(), QRect(92, 12, 16, 16));
    f.painter.setIconSize(QSize(24, 24));
    QCOMPARE(f.painter.iconRect(), QRect(88, 8, 24, 24));
}

void TestButtonDraw::subTextBelowCentredAsBlock()
{
    Fixture f;
    // Taller than the default box, so that two lines fit with room to spare above and below.
    f.painter.setSize(QSize(200, 80));
    f.painter.setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    f.painter.setSubTextSpacing(2);
    f.painter.setText(QStringLiteral("Title"));
    f.painter.setSubText(QStringLiteral("second line"));
    const QRect text = f.painter.textRect();
    const QRect sub = f.painter.subTextRect();
    const int block = f.textSize(QStringLiteral("Title")).height() + 2
        + QFontMetrics(f.painter.subTextFont()).size(0, QStringLiteral("second line")).height();
    // AlignTop does not move the block up.
    QVERIFY(qAbs(text.top() - (80 - block) / 2) <= 1);
    QVERIFY(qAbs(sub.top() - text.bottom() - 1 - 2) <= 1);
    QVERIFY(qAbs(text.center().x() - 100) <= 1);
    QVERIFY(qAbs(sub.center().x() - 100) <= 1);
}

void TestButtonDraw::subTextBesideCentredAsRun()
{
    Fixture f;
    f.painter.setSubTextOrientation(Qt::Horizontal);
    f.painter.setText(QStringLiteral("Name"));
    f.painter.setSubText(QStringLiteral("Ctrl+N"));
    const QRect text = f.painter.textRect();
    const QRect sub = f.painter.subTextRect();
    // Text, gap and sub-text are centred as one run, so the free space is equal on both sides. A
    // run 100 wide covers 50 to 149, leaving 50 on the left and 199 - 149 = 50 on the right.
    QVERIFY(qAbs(text.left() - (199 - sub.right())) <= 1);
    // Side by side, the two texts are kept apart by the icon spacing of 4, even with no icon.
    QVERIFY(qAbs(sub.left() - text.right() - 1 - 4) <= 1);
    QVERIFY(text.left() > 0);
}

void TestButtonDraw::indicatorTakesRightEdge()
{
    Fixture f;
    f.painter.setIndicator(ArrowParams(QSize(8, 4), QMargins(2, 0, 2, 0), Qt::DownArrow), ArrowParams());
    QVERIFY(f.painter.hasIndicator());
    f.painter.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.painter.setText(QStringLiteral("Choice"));
    // The margins count towards the indicator's width: 2 + 8 + 2 = 12, so it starts at 200 - 12 =
    // 188, and at (40 - 4) / 2 = 18 vertically.
    QCOMPARE(f.painter.indicatorRect(), QRect(188, 18, 12, 4));
    QCOMPARE(f.painter.textRect().right(), 188 - 4 - 1);
}

void TestButtonDraw::elision()
{
    Fixture f;
    f.widget.setFont([] { QFont font(QStringLiteral("DejaVu Sans")); font.setPixelSize(12); return font; }());
    QString text = QStringLiteral("W");
    // Growing the text to at least 50 makes it too wide for the 30 wide box in any font, yet it
    // still fits in 200.
    while (f.textSize(text).width() < 50)
        text += QLatin1Char('W');
    f.painter.setText(text);
    f.painter.setSize(QSize(30, 20));
    // The layout cuts the text rectangle to the box, but only painting decides whether the text is
    // elided.
    QCOMPARE(f.painter.textRect().width(), 30);
    QVERIFY(!f.painter.isTextElided());

    CAnimationWidget animation(0, nullptr);
    f.painter.setTextColors(solid(Qt::black));
    paintImage(f.painter, &animation, QSize(30, 20));
    QVERIFY(f.painter.isTextElided());
    f.painter.setSize(QSize(200, 20));
    QVERIFY(f.painter.isTextElided()); // describes the last paint only
    paintImage(f.painter, &animation);
    QVERIFY(!f.painter.isTextElided());
}

void TestButtonDraw::sizeHint_data()
{
    QTest::addColumn<bool>("icon");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("subText");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("indicator");

    QTest::newRow("text") << false << int(Qt::LeftEdge) << "Hello" << "" << int(Qt::Vertical) << false;
    QTest::newRow("icon left, text, indicator") << true << int(Qt::LeftEdge) << "Hello" << "" << int(Qt::Vertical) << true;
    QTest::newRow("icon only") << true << int(Qt::LeftEdge) << "" << "" << int(Qt::Vertical) << false;
    QTest::newRow("text, sub-text beside") << false << int(Qt::LeftEdge) << "Name" << "Ctrl+N" << int(Qt::Horizontal) << false;
    QTest::newRow("icon left, sub-text below") << true << int(Qt::RightEdge) << "Name" << "longer sub-text" << int(Qt::Vertical) << false;
    QTest::newRow("icon top, sub-text below") << true << int(Qt::TopEdge) << "Name" << "sub" << int(Qt::Vertical) << false;
    QTest::newRow("icon top, sub-text beside") << true << int(Qt::TopEdge) << "Name" << "sub" << int(Qt::Horizontal) << true;
}

void TestButtonDraw::sizeHint()
{
    QFETCH(bool, icon);
    QFETCH(int, edge);
    QFETCH(QString, text);
    QFETCH(QString, subText);
    QFETCH(int, orientation);
    QFETCH(bool, indicator);

    Fixture f;
    f.painter.setMargins(QMargins(1, 2, 3, 4));
    f.painter.setPadding(QMargins(5, 0, 5, 0));
    if (icon)
        f.painter.setIcon(iconPath());
    f.painter.setIconPosition(Qt::Edge(edge));
    f.painter.setText(text);
    f.painter.setSubText(subText);
    f.painter.setSubTextOrientation(Qt::Orientation(orientation));
    if (indicator)
        f.painter.setIndicator(ArrowParams(QSize(8, 4), QMargins(2, 0, 2, 0), Qt::DownArrow), ArrowParams());

    const QSize t = text.isEmpty() ? QSize() : f.textSize(text);
    const QSize s = subText.isEmpty() ? QSize() : QFontMetrics(f.painter.subTextFont()).size(0, subText);
    // A default QSize is -1 x -1; turning it into 0 lets an absent part drop out of the sums.
    const int tw = t.isValid() ? t.width() : 0, th = t.isValid() ? t.height() : 0;
    const int sw = s.isValid() ? s.width() : 0, sh = s.isValid() ? s.height() : 0;
    const int is = icon ? 16 : 0;
    const int gap = 4;
    const bool beside = orientation == Qt::Horizontal;
    int w = 0, h = 0;
    if (edge == Qt::LeftEdge || edge == Qt::RightEdge) {
        // Counts the parts standing side by side; there is one gap fewer than parts. Sub-text
        // below the text shares its column and adds no part.
        const int items = int(icon) + int(tw || sw) + int(indicator) + int(beside && tw && sw);
        // Icon alone: one part, no gap, w = 16 and h = 16, so the final hint is 16 + 14 = 30 by 16
        // + 6 = 22.
        w = is + (beside ? tw + sw : qMax(tw, sw)) + (items - 1) * gap + (indicator ? 12 : 0);
        h = qMax(qMax(is, indicator ? 4 : 0), beside ? qMax(th, sh) : th + sh);
    } else if (!beside) {
        w = qMax(is, qMax(tw, sw)) + (indicator ? gap + 12 : 0);
        // Stacked under the icon, text and sub-text are parted by the icon gap too, whereas in the
        // branch above the sub-text sits directly under the text.
        h = is + th + sh + (int(icon) + int(tw > 0) + int(sw > 0) - 1) * gap;
    } else {
        // Icon above a run of text, gap and sub-text.
        w = qMax(is, tw + gap + sw) + (indicator ? gap + 12 : 0);
        // The run has the height of its taller text. The indicator stands to the side and adds
        // only width.
        h = is + gap + qMax(th, sh);
    }
    // Margins add 1 + 3 across and 2 + 4 down; padding adds 5 + 5 across only.
    QCOMPARE(f.painter.sizeHint(), QSize(w + 1 + 3 + 10, h + 2 + 4));
}

void TestButtonDraw::minimumSizeHintByPolicy()
{
    Fixture f;
    f.painter.setText(QStringLiteral("A long caption"));
    f.widget.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A fixed width may not shrink, so the minimum equals the full hint.
    QCOMPARE(f.painter.minimumSizeHint(), f.painter.sizeHint());
    f.widget.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A width that may shrink needs room only for the ellipsis. The height is unchanged, since
    // both strings are one line in the same font.
    QCOMPARE(f.painter.minimumSizeHint(), f.textSize(QStringLiteral("...")));
}

void TestButtonDraw::settersCompareFirst()
{
    Fixture f;
    f.painter.hintChanges = 0;
    f.painter.setText(QStringLiteral("a"));
    f.painter.setText(QStringLiteral("a"));
    QCOMPARE(f.painter.texts, QStringList{QStringLiteral("a")});
    QCOMPARE(f.painter.hintChanges, 1);
    // These five calls repeat the values already in force, so the hint must not be reported again.
    f.painter.setTextAlignment(Qt::AlignCenter);
    f.painter.setSubTextSpacing(0);
    f.painter.setIconSpacing(4);
    f.painter.setIconPosition(Qt::LeftEdge);
    // An arrow of zero size takes no room whatever its other values are, so the count stays at 1.
    f.painter.setIndicator(ArrowParams(), ArrowParams(QSize(0, 0), QMargins(), Qt::DownArrow, 3));
    QCOMPARE(f.painter.hintChanges, 1);
    // The icon setters always lay out again.
    f.painter.setIcon(QString());
    f.painter.setIcon(QString());
    QCOMPARE(f.painter.hintChanges, 3);
    QVERIFY(!f.painter.hasIcon());
}

void TestButtonDraw::iconColours()
{
    Fixture f;
    // The box matches the icon, so pixel (8, 8) lies well inside the square.
    f.painter.setSize(QSize(16, 16));
    f.painter.setIcon(iconPath());
    // Black text colours show that an untinted icon does not borrow them.
    f.painter.setTextColors(solid(Qt::black));
    CAnimationWidget animation(0, nullptr);

    QImage image = paintImage(f.painter, &animation, QSize(16, 16));
    QCOMPARE(image.pixelColor(8, 8), QColor(Qt::red)); // untinted: its own colours

    f.painter.setIconColors(solid(QColor(0, 0, 255)));
    image = paintImage(f.painter, &animation, QSize(16, 16));
    QCOMPARE(image.pixelColor(8, 8), QColor(0, 0, 255)); // tinting was switched on

    // A fully transparent tint hides the icon instead of falling back to its own colours.
    f.painter.setIconColors(solid(QColor(0, 0, 255, 0)));
    image = paintImage(f.painter, &animation, QSize(16, 16));
    QCOMPARE(image.pixelColor(8, 8).alpha(), 0);

    f.painter.setIconColors(solid(QColor(0, 0, 255, 128)));
    image = paintImage(f.painter, &animation, QSize(16, 16));
    // Premultiplied storage and blending round the alpha, hence the tolerance.
    QVERIFY(qAbs(image.pixelColor(8, 8).alpha() - 128) <= 2);
}

void TestButtonDraw::checkedIndicatorFallsBack()
{
    Fixture f;
    f.painter.setIndicator(ArrowParams(QSize(8, 4), QMargins(2, 0, 2, 0), Qt::DownArrow), ArrowParams());
    f.painter.setIndicatorColors(solid(Qt::black));
    CAnimationWidget unchecked(0, nullptr);
    CAnimationWidget checked(0, nullptr);
    checked.setChecked(true, false);
    const QImage a = paintImage(f.painter, &unchecked);
    // With an empty checked arrow, the checked state draws the unchecked one.
    QCOMPARE(a, paintImage(f.painter, &checked));

    f.painter.setIndicator(ArrowParams(QSize(8, 4), QMargins(2, 0, 2, 0), Qt::DownArrow),
                           ArrowParams(QSize(8, 4), QMargins(2, 0, 2, 0), Qt::UpArrow));
    // Once a checked arrow is given it replaces the other in the checked state, and the unchecked
    // picture stays as it was.
    QVERIFY(a != paintImage(f.painter, &checked));
    QCOMPARE(a, paintImage(f.painter, &unchecked));
}

void TestButtonDraw::subTextAloneCentredLikeText()
{
    Fixture f;
    // Both passes need the same font, or the two images could not match pixel for pixel.
    f.painter.setSubTextFont(f.widget.font());
    // No sub-text colours are set, so the images match only if the sub-text is drawn in the text
    // colours.
    f.painter.setTextColors(solid(Qt::black));
    CAnimationWidget animation(0, nullptr);
    f.painter.setSubText(QStringLiteral("Centred"));
    const QImage sub = paintImage(f.painter, &animation);
    QVERIFY(!f.painter.textRect().isValid());
    // Cleared before the text is set, so the second image holds the text alone.
    f.painter.setSubText(QString());
    f.painter.setText(QStringLiteral("Centred"));
    QCOMPARE(paintImage(f.painter, &animation), sub);
}

int main(int argc, char **argv)
{
    // Widgets and font metrics need the application object, so it is built before any test runs.
    CApplicaiton app(argc, argv);
    TestButtonDraw test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cbuttondraw.moc"
