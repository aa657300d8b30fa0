/*
 * Tests the list of font families and the combo that opens it. Most tests feed the menu a fixed
 * table of five families, so that names, order and bold or italic flags do not depend on installed
 * fonts. The menu is a single shared object that a combo finds by itself, so a test creates the
 * menu first and it is deleted before the next test makes its own. A search filters the rows only
 * after a pause, so tests wait for its result.
 */
#include "toolpanels/fontpicker/fontfamilies.h"
#include "toolpanels/fontpicker/fontscombo.h"
#include "toolpanels/fontpicker/globalfamiliesmenu.h"

#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/windows/cborder.h"

#include "../../widgettest.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QSignalSpy>

namespace {

// A sample of ten user-perceived characters, two of them with a combining accent.
const QString AccentedSample = QString::fromUtf8("a\u0301be\u0301cdefghij");

// One family for each case: both faces, none, a symbol font, a sample text, bold only. Tests index
// the rows in sorted order, not in this one: 0 Alpha Sans, 1 Delta Script, 2 Gamma Symbol, 3 Zeta
// Serif, 4 beta sans.
FamilyTable fakeFamilies()
{
    FamilyTable table;
    FamilyInfo bold;
    bold.hasBold = true;
    FamilyInfo both;
    both.hasBold = both.hasItalic = true;
    FamilyInfo symbol;
    symbol.symbol = true;
    FamilyInfo sample;
    sample.sampleText = AccentedSample;
    table.insert(QStringLiteral("Alpha Sans"), both);
    table.insert(QStringLiteral("beta sans"), FamilyInfo());
    table.insert(QStringLiteral("Gamma Symbol"), symbol);
    table.insert(QStringLiteral("Delta Script"), sample);
    table.insert(QStringLiteral("Zeta Serif"), bold);
    return table;
}

// Counts the times a widget was hidden.
class HideCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            ++count;
        return false;
    }
};

} // namespace

class TestFontPicker : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, also a failed one. The menu is created without a parent to delete it,
    // and once a test has deleted it itself instance() is null, which delete accepts.
    void cleanup() { delete GlobalFamiliesMenu::instance(); }
    void rowsFromTheSource();
    void budgetSpentGivesDefaultFont();
    void oneMenu();
    void searchAfterTyping();
    void typingAndDeletingChangesNothing();
    void comboFlags();
    void chooseAndClose();
    void realFontDatabase();
    void fitsBesideItsCombo_data();
    void fitsBesideItsCombo();

private:
    // The default budget is large enough for the rows to get their own fonts; 0 forces the
    // fallback.
    static GlobalFamiliesMenu *makeMenu(int budget = 60000)
    {
        return GlobalFamiliesMenu::createInstance(nullptr, 1010, 19, 1088, fakeFamilies, budget);
    }
    // Hidden rows are included, so an index keeps naming the same row while a search is active.
    static QList<CButton *> rows(GlobalFamiliesMenu *menu)
    {
        return menu->scrollArea()->widget()->findChildren<CButton *>();
    }
    static QStringList visibleRows(GlobalFamiliesMenu *menu)
    {
        QStringList names;
        for (CButton *row : rows(menu)) {
            // isHidden() asks about the row alone, so a row counts as visible even while the menu
            // itself is not on screen.
            if (!row->isHidden())
                names << row->text();
        }
        return names;
    }
};

void TestFontPicker::rowsFromTheSource()
{
    GlobalFamiliesMenu *menu = makeMenu();
    const QList<CButton *> all = rows(menu);
    QStringList names;
    for (CButton *row : all)
        names << row->text();
    // Code-unit order: upper-case initials first.
    QCOMPARE(names, (QStringList{"Alpha Sans", "Delta Script", "Gamma Symbol", "Zeta Serif", "beta sans"}));

    const QFont menuFont = menu->font();
    QCOMPARE(all.at(0)->font().family(), QStringLiteral("Alpha Sans"));
    // QFont::pixelSize() is -1 for a font set in points, so the menu's size in pixels is read
    // through QFontInfo.
    QCOMPARE(all.at(0)->font().pixelSize(), QFontInfo(menuFont).pixelSize());
    QVERIFY(all.at(0)->subText().isEmpty());
    QVERIFY(all.at(0)->minimumHeight() > 0);

    // A symbol font keeps its name readable and shows a sample beside it.
    CButton *symbol = all.at(2);
    QCOMPARE(symbol->font().family(), menuFont.family());
    // With no sample text in the table, the sample is the first eight characters of the name, the
    // space included.
    QCOMPARE(symbol->subText(), QStringLiteral("Gamma Sy"));
    QCOMPARE(symbol->subTextFont().family(), QStringLiteral("Gamma Symbol"));

    // Eight user-perceived characters of the sample, accents kept with their letters.
    CButton *sample = all.at(1);
    // Eight characters take ten code units here, as the two accents are units of their own: 2 + 1
    // + 2 + 5 * 1 = 10. Cutting after eight units would lose two letters.
    QCOMPARE(sample->subText(), AccentedSample.left(10));
    QCOMPARE(sample->subTextFont().family(), QStringLiteral("Delta Script"));
    QCOMPARE(sample->font().family(), menuFont.family());

    QVERIFY(menu->hasBold(QStringLiteral("Zeta Serif")));
    QVERIFY(!menu->hasItalic(QStringLiteral("Zeta Serif")));
    QVERIFY(!menu->hasBold(QStringLiteral("Not Installed")));
    QVERIFY(menu->findChild<CLinEdit *>());
    QCOMPARE(menu->findChild<CLinEdit *>()->maxLength(), 255);
}

void TestFontPicker::budgetSpentGivesDefaultFont()
{
    // A budget of 0 is used up before the first row, so all rows take the fallback. The reference
    // row below has the same style number, 19.
    GlobalFamiliesMenu *menu = makeMenu(0);
    // No size of their own: what the theme gives a row of their style.
    const QSize themeMinimum = CButton(19).minimumSize();
    for (CButton *row : rows(menu)) {
        QCOMPARE(row->font(), QFont());
        QCOMPARE(row->minimumSize(), themeMinimum);
    }
    // Samples are still shown in their own fonts.
    QCOMPARE(rows(menu).at(2)->subTextFont().family(), QStringLiteral("Gamma Symbol"));
}

void TestFontPicker::oneMenu()
{
    GlobalFamiliesMenu *menu = makeMenu();
    QCOMPARE(GlobalFamiliesMenu::instance(), menu);
    // The second call passes other arguments and an empty source, yet gets the first menu back.
    QCOMPARE(GlobalFamiliesMenu::createInstance(nullptr, 1, 2, 3, [] { return FamilyTable(); }), menu);
    GlobalFamiliesMenu::setSearchPlaceholder(QStringLiteral("Введите название для поиска шрифта"));
    QCOMPARE(menu->findChild<CLinEdit *>()->placeholderText(), QStringLiteral("Введите название для поиска шрифта"));
    delete menu;
    QVERIFY(!GlobalFamiliesMenu::instance());
    // Without a menu nothing knows the families, and nothing breaks.
    GlobalFamiliesMenu::setSearchPlaceholder(QStringLiteral("x"));
    // Alpha Sans is bold in the test table, but without a menu the combo has nowhere to look it up
    // and answers false.
    FontsCombo combo(-1);
    combo.setFamily(QStringLiteral("Alpha Sans"));
    QVERIFY(!combo.hasBold());
}

void TestFontPicker::searchAfterTyping()
{
    GlobalFamiliesMenu *menu = makeMenu();
    auto *search = menu->findChild<CLinEdit *>();
    QElapsedTimer typed;
    typed.start();
    // The search ignores case and matches anywhere in the name: SAN finds two families, and the
    // later "mma s" matches across the space in Gamma Symbol.
    search->setText(QStringLiteral("SAN"));
    // Filtered after a pause in typing: not at once, and not within 100 ms,
    // a bound that a slow event loop cannot break.
    QCOMPARE(visibleRows(menu).size(), 5);
    QVERIFY(QTest::qWaitFor([menu] { return visibleRows(menu).size() != 5; }));
    QVERIFY2(typed.elapsed() >= 100, qPrintable(QString::number(typed.elapsed())));
    QCOMPARE(visibleRows(menu), (QStringList{"Alpha Sans", "beta sans"}));
    search->setText(QStringLiteral("mma s"));
    QTRY_COMPARE(visibleRows(menu), QStringList{"Gamma Symbol"});
    search->clear();
    QTRY_COMPARE(visibleRows(menu).size(), 5);
}

void TestFontPicker::typingAndDeletingChangesNothing()
{
    GlobalFamiliesMenu *menu = makeMenu();
    auto *search = menu->findChild<CLinEdit *>();
    HideCounter hides;
    menu->scrollArea()->widget()->installEventFilter(&hides);
    // The field is empty again before the pause is over. The wait of 400 ms gives a pending search
    // time to run, and a hide of the list's container would give it away.
    QTest::keyClick(search, Qt::Key_Z);
    QTest::keyClick(search, Qt::Key_Backspace);
    QTest::qWait(400);
    QCOMPARE(hides.count, 0);
    QCOMPARE(visibleRows(menu).size(), 5);
}

void TestFontPicker::comboFlags()
{
    makeMenu();
    FontsCombo combo(-1);
    QVERIFY(combo.isCheckable());
    QCOMPARE(combo.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QSignalSpy family(&combo, &FontsCombo::familyChanged);
    QSignalSpy bold(&combo, &FontsCombo::hasBoldChanged);
    QSignalSpy italic(&combo, &FontsCombo::hasItalicChanged);

    combo.setFamily(QStringLiteral("Alpha Sans"));
    QCOMPARE(combo.text(), QStringLiteral("Alpha Sans"));
    QCOMPARE(family.count(), 1);
    QCOMPARE(bold.count(), 1);
    QCOMPARE(italic.count(), 1);
    QVERIFY(combo.hasBold() && combo.hasItalic());

    // Alpha Sans has both faces and Zeta Serif only bold, so bold stays true without a signal
    // while italic turns false and signals.
    combo.setFamily(QStringLiteral("Zeta Serif"));
    QCOMPARE(family.count(), 2);
    QCOMPARE(bold.count(), 1);
    QCOMPARE(italic.count(), 2);
    QCOMPARE(italic.last().first().toBool(), false);

    // Unchanged or empty: nothing.
    combo.setFamily(QStringLiteral("Zeta Serif"));
    combo.setFamily(QString());
    QCOMPARE(family.count(), 2);
    QCOMPARE(combo.family(), QStringLiteral("Zeta Serif"));

    // Not in the table: no bold, no italic.
    combo.setFamily(QStringLiteral("Only Simulated"));
    QVERIFY(!combo.hasBold());
    QCOMPARE(bold.count(), 2);

    // The silent setter updates both flags as well, but the three counts stay as they were.
    combo.setFamilySilently(QStringLiteral("Alpha Sans"));
    QVERIFY(combo.hasBold() && combo.hasItalic());
    QCOMPARE(family.count(), 3);
    QCOMPARE(bold.count(), 2);
    QCOMPARE(italic.count(), 2);
}

void TestFontPicker::chooseAndClose()
{
    GlobalFamiliesMenu *menu = makeMenu();
    QWidget window;
    auto *combo = new FontsCombo(-1, &window);
    combo->setGeometry(20, 20, 200, 30);
    combo->setFamilySilently(QStringLiteral("Delta Script"));
    window.setGeometry(200, 200, 400, 300);
    QVERIFY(WidgetTest::showAndActivate(&window));
    QSignalSpy family(combo, &FontsCombo::familyChanged);

    WidgetTest::click(combo);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(combo->isChecked());
    QVERIFY(menu->geometry().top() >= combo->mapToGlobal(QPoint(0, combo->height())).y());
    const QList<CButton *> all = rows(menu);
    QVERIFY(all.at(1)->isChecked());
    auto *search = menu->findChild<CLinEdit *>();
    QTRY_VERIFY(search->hasFocus());

    search->setText(QStringLiteral("zeta"));
    QTRY_COMPARE(visibleRows(menu), QStringList{"Zeta Serif"});
    QTest::qWait(50);
    WidgetTest::click(all.at(3));
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(family.count(), 1);
    QCOMPARE(combo->family(), QStringLiteral("Zeta Serif"));
    QVERIFY(combo->hasBold());
    QVERIFY(!combo->isChecked());
    // Closed: the search is empty and every row comes back.
    QVERIFY(search->text().isEmpty());
    QTRY_COMPARE(visibleRows(menu).size(), 5);

    // The combo's own click closes the list again, without a change.
    WidgetTest::click(combo);
    QTRY_VERIFY(menu->isVisible());
    // The same row objects serve the second opening, and the mark has moved from Delta Script to
    // the family chosen in the first.
    QVERIFY(all.at(3)->isChecked());
    QTest::qWait(50);
    WidgetTest::click(combo);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(!combo->isChecked());
    QCOMPARE(family.count(), 1);
}

void TestFontPicker::realFontDatabase()
{
    const FamilyTable table = buildFontFamilies();
    QVERIFY(!table.isEmpty());
    // No source is passed, so the menu builds its own table, which must have as many families as
    // the one read above.
    GlobalFamiliesMenu *menu = GlobalFamiliesMenu::createInstance(nullptr, 1010, 19, 1088);
    QCOMPARE(rows(menu).size(), table.size());
    // Some installed family has a real bold face.
    bool anyBold = false;
    for (const FamilyInfo &info : table)
        anyBold |= info.hasBold;
    QVERIFY(anyBold);
}

void TestFontPicker::fitsBesideItsCombo_data()
{
    // Where the combo sits, as a share of the screen's height.
    QTest::addColumn<double>("at");
    QTest::newRow("near the top, as in the text panel") << 0.14;
    // At 0.85 of a screen area 1000 pixels high the combo covers 850 to 880, which leaves 120
    // below it, so the long list has to find its room elsewhere.
    QTest::newRow("in the middle") << 0.5;
    QTest::newRow("near the bottom") << 0.85;
}

void TestFontPicker::fitsBesideItsCombo()
{
    QFETCH(double, at);
    // More families than fit on any screen.
    GlobalFamiliesMenu *menu = GlobalFamiliesMenu::createInstance(nullptr, 1010, 19, 1088, [] {
        FamilyTable table;
        for (int i = 0; i < 80; ++i)
            table.insert(QStringLiteral("Family %1").arg(i, 2, 10, QLatin1Char('0')), FamilyInfo());
        return table;
    });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    auto *combo = new FontsCombo(-1, &window);
    combo->setGeometry(20, 0, 200, 30);
    window.setGeometry(area.left() + 100, area.top() + int(area.height() * at), 300, 40);
    QVERIFY(WidgetTest::showAndActivate(&window));

    WidgetTest::click(combo);
    QTRY_VERIFY(menu->isVisible());
    // The menu's geometry includes its shadow. Only the frame inside it must keep clear of the
    // combo; the shadow may fall on it.
    const QRect place = menu->geometry().marginsRemoved(CWindow::border(menu)->shadowMargins());
    const QRect anchor(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    QVERIFY2(!place.intersects(anchor), qPrintable(QString("%1-%2 over %3-%4")
                                                      .arg(place.top())
                                                      .arg(place.bottom())
                                                      .arg(anchor.top())
                                                      .arg(anchor.bottom())));
    QVERIFY(area.contains(place));
    // The height stays within 600 even where the screen offers more room.
    QVERIFY(menu->contentWidget()->height() <= 600);
}

EDITOR_THEMED_TEST_MAIN(TestFontPicker)
#include "tst_fontpicker.moc"
