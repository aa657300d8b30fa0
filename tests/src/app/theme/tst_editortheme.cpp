/*
 * Compares the values that two themes hand out, a green Style and a blue VlStyle, with expected
 * colours, metrics, sizes, cursors and fonts. A slot ending in _data fills a table, and the slot
 * named without that ending runs once per row, fetching the columns by name. Both theme objects
 * live as long as the test object and are shared by its slots. The checks of the current theme and
 * of font mapping look at application-wide state instead, which has to be in place before the
 * slots run. The last slot writes both themes' answers to a file and reads it back.
 */
#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGraphicsView>
#include <QTextStream>

#include "../../editorthemedtest.h"
#include "app/theme/editorfonts.h"
#include "app/theme/style.h"
#include "app/theme/vlstyle.h"
#include "uilib/icons/cicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/canimationscrollbar.h"

namespace {

// Gives the text of one table cell in writeTables. The alpha is added only when it is not 255,
// because name() leaves it out: QColor(95, 174, 17, 59) becomes "#5FAE11 (alpha 59)", opaque red
// just "#FF0000". Invalid colours are caught first, since their name() would read as black.
QString colorText(const QColor &c)
{
    if (!c.isValid())
        return QStringLiteral("invalid");
    if (c.alpha() == 255)
        return c.name().toUpper();
    return QStringLiteral("%1 (alpha %2)").arg(c.name().toUpper()).arg(c.alpha());
}

QColor rgba(int r, int g, int b, int a)
{
    return QColor(r, g, b, a);
}

} // namespace

class TestEditorTheme : public QObject
{
    Q_OBJECT

private slots:
    void installedTheme();
    void colors_data();
    void colors();
    void metrics_data();
    void metrics();
    void sizesMarginsAndIcons();
    void stateColors();
    void cursors_data();
    void cursors();
    void mirroredResizeCursor();
    void fontsMapToInstalledFamilies();
    void viewStyleSheet();
    void writeTables();

private:
    // Both themes are built with a null pointer and asked directly, so their answers can be set
    // side by side whichever theme is current.
    Style m_style{nullptr};
    VlStyle m_vl{nullptr};
};

// Looks at the theme the application runs with, not at the two members. Nothing in this class
// installs it, so the slot fails if the program's start-up has not made a VlStyle current and set
// the application font.
void TestEditorTheme::installedTheme()
{
    Cpalette *current = CStyle::current();
    QVERIFY(qobject_cast<VlStyle *>(current));
    QCOMPARE(current->styleId(), QStringLiteral("VlStyle"));
    QCOMPARE(current->styleName(), QString());
    // The plain Style answers to a different id than VlStyle, so a registry can hold and select
    // both.
    QCOMPARE(m_style.styleId(), QStringLiteral("Cpalette"));
    QVERIFY(!current->isDark());
    QCOMPARE(QApplication::font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(QApplication::font().pixelSize(), 14);
}

void TestEditorTheme::colors_data()
{
    // The column names and types must match the QFETCH lines in colors(); a mismatch stops the
    // test at run time, not at compile time.
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("style");
    QTest::addColumn<QColor>("vl");
    // The accent that replaces the greens of Style: roles 21, 1000 and 1001 are three different
    // greens there but this one blue in VlStyle.
    const QColor blue(0x3D, 0x7A, 0xF3);
    QTest::newRow("0 accent of the library") << 0 << QColor(Qt::red) << QColor(Qt::red);
    QTest::newRow("1 is role 1012") << 1 << QColor(0xF3, 0xF3, 0xF3) << QColor(0xF3, 0xF3, 0xF3);
    // The alphas are rounded shares of 255: 51 is 0.2, 77 is 0.3 (76.5 rounded up) and 32 is an
    // eighth.
    QTest::newRow("3") << 3 << rgba(0, 0, 0, 51) << rgba(0, 0, 0, 51);
    QTest::newRow("4") << 4 << rgba(0, 0, 0, 77) << rgba(0, 0, 0, 77);
    QTest::newRow("5") << 5 << rgba(0, 0, 0, 32) << rgba(0, 0, 0, 32);
    QTest::newRow("6 is role 2") << 6 << QColor(Qt::white) << QColor(Qt::white);
    QTest::newRow("7 follows role 3") << 7 << rgba(0, 0, 0, 51) << rgba(0, 0, 0, 51);
    QTest::newRow("9 darker white") << 9 << QColor(0xF2, 0xF2, 0xF2) << QColor(0xF2, 0xF2, 0xF2);
    QTest::newRow("11 follows role 4") << 11 << rgba(0, 0, 0, 77) << rgba(0, 0, 0, 77);
    QTest::newRow("12 follows role 1") << 12 << QColor(0xF3, 0xF3, 0xF3) << QColor(0xF3, 0xF3, 0xF3);
    QTest::newRow("16 text") << 16 << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("18 library's link") << 18 << QColor(0x45, 0x8b, 0xcf) << QColor(0x45, 0x8b, 0xcf);
    QTest::newRow("21") << 21 << QColor(0x68, 0xAB, 0x25) << blue;
    QTest::newRow("1000") << 1000 << QColor(0x77, 0xC1, 0x2D) << blue;
    QTest::newRow("1001") << 1001 << QColor(0x5F, 0xAE, 0x11) << blue;
    // In Style this is the green of role 1001 (95, 174, 17 is #5FAE11) made translucent. VlStyle
    // does the same with its blue, at alpha 64 instead of 59.
    QTest::newRow("1002") << 1002 << rgba(95, 174, 17, 59) << rgba(0x3D, 0x7A, 0xF3, 64);
    QTest::newRow("1003") << 1003 << rgba(100, 185, 17, 38) << rgba(0x3D, 0x7A, 0xF3, 38);
    QTest::newRow("1008") << 1008 << QColor(0xA1, 0xA1, 0xA1) << QColor(0xA1, 0xA1, 0xA1);
    QTest::newRow("1015") << 1015 << QColor(0xF9, 0xF9, 0xF9) << QColor(0xF9, 0xF9, 0xF9);
    QTest::newRow("1017") << 1017 << QColor(0x1D, 0x1D, 0x1E) << QColor(0x1D, 0x1D, 0x1E);
    // A role without a colour, like a negative one, must give an invalid QColor and not black, so
    // that a caller can tell the two apart.
    QTest::newRow("1018 unknown") << 1018 << QColor() << QColor();
    QTest::newRow("1019") << 1019 << QColor(0xFF, 0x8E, 0x87) << QColor(0xFF, 0x8E, 0x87);
    QTest::newRow("negative") << -1 << QColor() << QColor();
}

void TestEditorTheme::colors()
{
    QFETCH(int, role);
    QFETCH(QColor, style);
    QFETCH(QColor, vl);
    // As 8-bit values: alphas given as fractions are stored finer.
    QCOMPARE(m_style.color(role).isValid(), style.isValid());
    // The validity check is needed beside this one: an invalid QColor also reports opaque black
    // from rgba(), so this line alone would take an unknown role for role 16.
    QCOMPARE(m_style.color(role).rgba(), style.rgba());
    QCOMPARE(m_vl.color(role).isValid(), vl.isValid());
    QCOMPARE(m_vl.color(role).rgba(), vl.rgba());
}

void TestEditorTheme::metrics_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("vl");
    QTest::newRow("1 edge shadow") << 1 << 48 << 48;
    QTest::newRow("4 asks 1") << 4 << 48 << 48;
    QTest::newRow("5 asks 2") << 5 << 8 << 8;
    // Zero is a real answer here and also what the unknown id 1003 gives, so a metric of 0 does
    // not tell a caller whether the id exists.
    QTest::newRow("3 own") << 3 << 0 << 0;
    QTest::newRow("8 asks 1") << 8 << 48 << 48;
    QTest::newRow("13 asks 7") << 13 << 1 << 1;
    QTest::newRow("19 icon button corners") << 19 << 4 << 8;
    QTest::newRow("23 tip shadow") << 23 << 4 << 8;
    QTest::newRow("27 asks 25") << 27 << 40 << 40;
    QTest::newRow("11 library's") << 11 << 150 << 150;
    // The same 14 pixels that installedTheme expects of the application font; a different font
    // size at start-up breaks this row too.
    QTest::newRow("35 application font") << 35 << 14 << 14;
    QTest::newRow("1000 pop-up margins") << 1000 << 6 << 8;
    QTest::newRow("1002") << 1002 << 20 << 20;
    QTest::newRow("1003 unknown") << 1003 << 0 << 0;
}

void TestEditorTheme::metrics()
{
    QFETCH(int, id);
    QFETCH(int, style);
    QFETCH(int, vl);
    QCOMPARE(m_style.metric(id), style);
    QCOMPARE(m_vl.metric(id), vl);
}

void TestEditorTheme::sizesMarginsAndIcons()
{
    QCOMPARE(m_vl.size(0), QSize(120, 40));
    QCOMPARE(m_vl.size(1000), QSize(80, 80));
    // An id without a size gives 0 by 0. That is not a default QSize, which is -1 by -1 and would
    // fail this comparison.
    QCOMPARE(m_vl.size(1), QSize(0, 0));
    QCOMPARE(m_vl.margins(4), QMargins(12, 0, 12, 0));
    QCOMPARE(m_vl.margins(7), QMargins(10, 2, 10, 2));
    QCOMPARE(m_vl.margins(6), QMargins(12, 4, 12, 4));
    QCOMPARE(m_vl.iconPath(9), QStringLiteral(""));
    QCOMPARE(m_vl.iconPath(4), QStringLiteral(":/uilib/close-10.svg"));
    // Every picture the theme names is in the resources and can be drawn.
    for (int id : {6, 7, 8, 10, 11, 12, 13}) {
        const QString path = m_vl.iconPath(id);
        QVERIFY2(path.startsWith(QLatin1String(":/svg/")), qPrintable(path));
        // The repository has to return an icon and the icon has to be valid. The pointer is tested
        // first, so a null result fails with the path as message and does not crash.
        CIcon *icon = CIconRepo::instance()->icon(path);
        QVERIFY2(icon && icon->isValid(), qPrintable(path));
    }
}

void TestEditorTheme::stateColors()
{
    const QColor T = Qt::transparent, I;
    // Black at alpha 24, a faint darkening. The transparent entries are valid colours with alpha
    // 0, which do not compare equal to an invalid QColor.
    const QColor hover(0, 0, 0, 24);
    QCOMPARE(m_vl.stateColors(4), StateColors(T, T, T, hover, T, T, T, hover));
    const QColor e0(0xE0, 0xE0, 0xE0), f6(0xF6, 0xF6, 0xF6), blue(0x3D, 0x7A, 0xF3);
    QCOMPARE(m_vl.stateColors(5), StateColors(e0, hover, T, f6, blue, T, T, f6));
    QCOMPARE(m_vl.stateColors(6), m_vl.stateColors(5));
    // The checked entry follows the theme's accent: in Style it is the green that role 1000 gives.
    QCOMPARE(m_style.stateColors(5)[StateColors::Checked], QColor(0x77, 0xC1, 0x2D));
    // Set 3 of the library now has an accent for its hover entry.
    QCOMPARE(m_vl.stateColors(3)[StateColors::Hovered], QColor(Qt::red));
}

void TestEditorTheme::cursors_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("hotSpot");
    // Hot spots are in pixels from the picture's top left corner. Most of the 28 by 28 pictures
    // have theirs at (14, 12), two pixels above the middle, so it cannot be derived from the size.
    QTest::newRow("move") << 0 << QSize(28, 28) << QPoint(14, 14);
    QTest::newRow("closed hand") << 1 << QSize(41, 43) << QPoint(14, 5);
    QTest::newRow("open hand") << 2 << QSize(42, 41) << QPoint(14, 5);
    QTest::newRow("vertical") << 3 << QSize(28, 28) << QPoint(14, 12);
    QTest::newRow("horizontal") << 4 << QSize(28, 28) << QPoint(14, 12);
    QTest::newRow("diagonal") << 5 << QSize(28, 28) << QPoint(14, 12);
    QTest::newRow("other diagonal") << 6 << QSize(28, 28) << QPoint(14, 12);
    QTest::newRow("rotate top left") << 7 << QSize(28, 28) << QPoint(14, 12);
    QTest::newRow("rotate bottom right") << 10 << QSize(28, 28) << QPoint(14, 12);
    QTest::newRow("blur centre") << 11 << QSize(28, 28) << QPoint(14, 14);
}

void TestEditorTheme::cursors()
{
    QFETCH(int, id);
    QFETCH(QSize, size);
    QFETCH(QPoint, hotSpot);
    const QCursor cursor = Style::cursor(id);
    // Checked first because a cursor with a standard shape has no pixmap, and the size check below
    // would then report a confusing mismatch.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.pixmap().size(), size);
    QCOMPARE(cursor.hotSpot(), hotSpot);
}

void TestEditorTheme::mirroredResizeCursor()
{
    const QImage diagonal = Style::cursor(5).pixmap().toImage();
    const QImage other = Style::cursor(6).pixmap().toImage();
    // Rules out a picture that is its own mirror image, for which the next comparison would pass
    // even if both ids gave the same cursor.
    QVERIFY(diagonal != other);
    QCOMPARE(other, diagonal.mirrored(true, false));
    // Ids on both sides of the range 0 to 11 fall back to the standard arrow.
    QCOMPARE(Style::cursor(12).shape(), Qt::ArrowCursor);
    QCOMPARE(Style::cursor(-1).shape(), Qt::ArrowCursor);
}

void TestEditorTheme::fontsMapToInstalledFamilies()
{
    const QString mono = QStringLiteral("Segoe UI Mono");
    // QFont keeps the name it was asked for; QFontInfo tells which family is really used.
    // Comparing that with EditorFonts::family() checks that the substitution in force and the
    // function agree, whichever family it picks.
    QCOMPARE(QFontInfo(QFont(mono)).family(), EditorFonts::family(mono));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Segoe UI"))).family(), QStringLiteral("Open Sans"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Segoe UI Semibold"))).family(),
             EditorFonts::family(QStringLiteral("Segoe UI Semibold")));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), QStringLiteral("Tahoma"));
    QCOMPARE(EditorFonts::family(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
}

void TestEditorTheme::viewStyleSheet()
{
    QGraphicsView view;
    m_vl.applyViewStyleSheet(&view);
    // Compared character by character, so the runs of four spaces count. The background is the
    // colour of role 1015, #F9F9F9.
    QCOMPARE(view.styleSheet(),
             QStringLiteral("QGraphicsView {    border:0px;    background-color: #f9f9f9;    padding: 0px;}"));
    QCOMPARE(view.findChildren<CAnimationScrollBar *>().size(), 2);
    // Applying the sheet again must reuse the two scroll bars; a version that adds new ones each
    // time would leave four.
    m_vl.applyViewStyleSheet(&view);
    QCOMPARE(view.findChildren<CAnimationScrollBar *>().size(), 2);
}

// The answers of both themes, for a reader to compare with the tables of the
// theme: build/.../theme-values.md.
void TestEditorTheme::writeTables()
{
    // Written beside the test program; Truncate drops the rows of an earlier run, which would
    // otherwise upset the line positions checked below.
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/theme-values.md"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&file);
    out << "| role | Style | VlStyle |\n|---|---|---|\n";
    // Kept as a list because its length, 22 + 20 = 42 roles, gives the position of the second
    // table further down.
    QList<int> roles;
    for (int r = 0; r <= 21; ++r)
        roles << r;
    for (int r = 1000; r <= 1019; ++r)
        roles << r;
    for (int r : roles)
        out << "| " << r << " | " << colorText(m_style.color(r)) << " | " << colorText(m_vl.color(r)) << " |\n";
    out << "\n| metric | Style | VlStyle |\n|---|---|---|\n";
    QList<int> ids;
    for (int i = 0; i <= 35; ++i)
        ids << i;
    ids << 1000 << 1001 << 1002;
    for (int i : ids)
        out << "| " << i << " | " << m_style.metric(i) << " | " << m_vl.metric(i) << " |\n";
    // The stream outlives the close() below, so its buffer is emptied into the file now, before
    // the file is opened again for reading.
    out.flush();
    file.close();

    // The file reads as the two tables, each role and metric on its own row.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QString("| role | Style | VlStyle |"));
    QCOMPARE(lines.at(2), QString("| 0 | #FF0000 | #FF0000 |"));
    QVERIFY(lines.contains("| 21 | #68AB25 | #3D7AF3 |"));
    QVERIFY(lines.contains("| 1002 | #5FAE11 (alpha 59) | #3D7AF3 (alpha 64) |"));
    QVERIFY(lines.contains("| 1018 | invalid | invalid |"));
    const int metrics = lines.indexOf("| metric | Style | VlStyle |");
    // Two heading lines, 42 role rows and the blank line put this heading at index 45.
    QCOMPARE(metrics, 2 + roles.size() + 1);
    QCOMPARE(lines.at(metrics + 2), QString("| 0 | %1 | %2 |").arg(m_style.metric(0)).arg(m_vl.metric(0)));
    QVERIFY(lines.contains("| 19 | 4 | 8 |"));
    QVERIFY(lines.contains("| 1000 | 6 | 8 |"));
    // The 39 metric rows start at index 47, so the last is at 85. It is counted from the heading
    // because the final newline leaves an empty string at the end of the list.
    QCOMPARE(lines.at(metrics + 2 + ids.size() - 1), QString("| 1002 | 20 | 20 |"));
}

EDITOR_THEMED_TEST_MAIN(TestEditorTheme)
#include "tst_editortheme.moc"
