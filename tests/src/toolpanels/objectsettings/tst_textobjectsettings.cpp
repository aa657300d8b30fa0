/*
 * Drives the text settings panel through the controls in its widget tree and checks what it shows,
 * keeps, reports and stores. The kept style is a Properties table, loaded from the settings when
 * instance() creates the panel and written by destroyInstance() if it changed. An object passed to
 * setObject() fills the controls without touching that table, and edits leave through the
 * changedValue signal. In a document, an edit ends up either in the next text created or as an
 * undo step on the selected one. Each test gets a new panel, while the font families set up at the
 * start are shared.
 */
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/items/graphicstextitem.h"
#include "toolpanels/fontpicker/fontscombo.h"
#include "toolpanels/fontpicker/globalfamiliesmenu.h"
#include "toolpanels/objectsettings/textobjectsettings.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/zindexselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/windows/cwindowmenu.h"

#include "../../widgettest.h"
#include "editingdocument.h"
#include "panelstest.h"

#include <QScreen>
#include <QSignalSpy>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// The families the panel's font list knows in these tests.
FamilyTable textTestFamilies()
{
    // Covers the cases the bold and italic buttons must tell apart: both styles, none, and italic
    // alone. The default family is included with both, since a family missing from the table would
    // leave the buttons disabled.
    FamilyInfo both;
    both.hasBold = both.hasItalic = true;
    FamilyInfo italicOnly;
    italicOnly.hasItalic = true;
    FamilyTable table;
    table.insert(TextObjectSettings::defaultValues().value(key("TextFontFamily")).toString(), both);
    table.insert(QStringLiteral("Heavy Sans"), both);
    table.insert(QStringLiteral("Plain Mono"), FamilyInfo());
    table.insert(QStringLiteral("Slanted Script"), italicOnly);
    return table;
}

// The panel's controls, found as a user sees them.
struct TextControls
{
    // Controls of the same class are told apart by their position among the panel's children.
    // Adding or reordering combos, color selectors or number selectors in the panel therefore
    // shifts the indexes used here.
    explicit TextControls(TextObjectSettings *panel)
    {
        font = panel->findChild<FontsCombo *>();
        const auto combos = panel->findChildren<CComboBase *>(QString(), Qt::FindDirectChildrenOnly);
        size = combos.at(0);
        lineSpacing = combos.at(1);
        letterSpacing = combos.at(2);
        align = panel->findChild<CButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
        for (CButton *button : panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            // findChildren() also matches subclasses of CButton, so the exact class is compared to
            // keep just the plain buttons. The alignment buttons are filtered out by their group;
            // what is left are the style buttons, in child order.
            if (button->metaObject() == &CButton::staticMetaObject && !align->buttons().contains(button))
                styles.append(button);
        }
        const auto colors = panel->findChildren<ColorSelector *>(QString(), Qt::FindDirectChildrenOnly);
        fillColor = colors.at(0);
        outlineColor = colors.at(1);
        const auto ints = panel->findChildren<IntSelector *>(QString(), Qt::FindDirectChildrenOnly);
        outlineSize = ints.at(0);
        opacity = ints.at(1);
        zIndex = panel->findChild<ZIndexSelector *>();
    }

    // Reads the captions from the rows of the popup menu, which works without opening it.
    static QStringList rowTexts(CComboBase *combo)
    {
        QStringList texts;
        for (CButton *row : combo->menu()->findChildren<CButton *>())
            texts << row->text();
        return texts;
    }

    FontsCombo *font;
    CComboBase *size, *lineSpacing, *letterSpacing;
    CButtonGroup *align;
    // Bold, italic, underline, strike-out, upper case.
    QList<CButton *> styles;
    ColorSelector *fillColor, *outlineColor;
    IntSelector *outlineSize, *opacity;
    ZIndexSelector *zIndex;
};

} // namespace

class TestTextObjectSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstRun();
    void listTexts_data();
    void listTexts();
    void missingKeysComeFromTheControls();
    void boldAndItalicFollowTheFamily_data();
    void boldAndItalicFollowTheFamily();
    void selectingATextReportsNothing();
    void controlsReportTheirKeys();
    void sizeListStaysOnTheScreen();
    void outlineSizeAndShadowLastOneRun();
    void keptStyleGoesToTheNextText();
    void styleOfASelectedTextIsUndoable();

private:
    // Valid from init() to cleanup(). A test that destroys the panel itself has to assign the new
    // instance here, because the old pointer dangles.
    TextObjectSettings *panel = nullptr;
};

void TestTextObjectSettings::initTestCase()
{
    qRegisterMetaType<QLatin1String>();
    // Spacings must read with a decimal comma whatever the system says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Done once, before any panel exists, so that the buttons follow the table above and not the
    // fonts installed on the machine.
    QVERIFY(GlobalFamiliesMenu::createInstance(nullptr, 1010, 19, 1088, textTestFamilies));
}

void TestTextObjectSettings::init()
{
    // Must come before instance(), because the panel reads the stored style when it is created.
    settingsProvider()->remove(QStringLiteral("TextObjectSettings"));
    panel = TextObjectSettings::instance();
}

void TestTextObjectSettings::cleanup()
{
    // Destroying a changed panel writes its style to the settings, so the entry is removed
    // afterwards; in the reverse order it would survive the test.
    TextObjectSettings::destroyInstance();
    settingsProvider()->remove(QStringLiteral("TextObjectSettings"));
}

// With nothing stored, the panel must hold the default table and the controls must show it: the
// size is the number 12 as data and "12 пт" as caption, and no style button is checked.
void TestTextObjectSettings::firstRun()
{
    TextControls c(panel);
    QCOMPARE(panel->values(), TextObjectSettings::defaultValues());
    QCOMPARE(c.font->family(), QStringLiteral("Open Sans"));
    QVERIFY(c.styles.at(0)->isEnabled());
    QCOMPARE(c.size->currentData().toInt(), 12);
    QCOMPARE(c.size->text(), QStringLiteral("12 пт"));
    QCOMPARE(c.align->checkedData().toInt(), int(Enums::Left));
    for (CButton *style : c.styles)
        QVERIFY(!style->isChecked());
    QCOMPARE(c.fillColor->color(), QColor(Qt::black));
    QCOMPARE(c.outlineColor->color(), QColor(Qt::transparent));
    QCOMPARE(c.opacity->value(), 100);
    QCOMPARE(c.outlineSize->value(), 0);
}

// "list" is the index of the combo in the order size, line spacing, letter spacing. The spacings
// are expected with a decimal comma although initTestCase() sets a US English locale.
void TestTextObjectSettings::listTexts_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("current");
    QTest::newRow("sizes") << 0
                           << QStringList{"8 пт",  "9 пт",  "10 пт", "11 пт", "12 пт",  "14 пт",  "16 пт",
                                          "18 пт", "20 пт", "22 пт", "24 пт", "26 пт",  "28 пт",  "36 пт",
                                          "48 пт", "72 пт", "120 пт", "216 пт"}
                           << "12 пт";
    QTest::newRow("line spacings") << 1 << QStringList{"1,0", "1,3", "1,5", "2,0"} << "1,0";
    QTest::newRow("letter spacings") << 2 << QStringList{"1,0", "1,1", "1,2", "1,3", "1,4", "1,5", "2,0"}
                                     << "1,0";
}

void TestTextObjectSettings::listTexts()
{
    QFETCH(int, list);
    QFETCH(QStringList, rows);
    QFETCH(QString, current);
    TextControls c(panel);
    CComboBase *combo = QList<CComboBase *>{c.size, c.lineSpacing, c.letterSpacing}.at(list);
    QCOMPARE(TextControls::rowTexts(combo), rows);
    QCOMPARE(combo->text(), current);
    // Captions come back the same after a retranslation.
    panel->retranslate();
    QCOMPARE(TextControls::rowTexts(combo), rows);
    QCOMPARE(combo->text(), current);
}

// setValues() fills missing keys from what the controls show at that moment. The first table sets
// letter spacing 1.5, bold, red and centered; the second brings only a family and size 36, so the
// earlier four values must survive beside the two new ones.
void TestTextObjectSettings::missingKeysComeFromTheControls()
{
    TextControls c(panel);
    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    Properties full = TextObjectSettings::defaultValues();
    full.insert(key("TextLetterSpacing"), 1.5);
    full.insert(key("TextFontWeight"), true);
    full.insert(key("FillColor"), QColor(Qt::red));
    full.insert(key("TextAlign"), QVariant::fromValue(Enums::Center));
    panel->setValues(full);
    QCOMPARE(c.letterSpacing->text(), QStringLiteral("1,5"));
    QVERIFY(c.styles.at(0)->isChecked());

    Properties partial{{key("TextFontFamily"), QStringLiteral("Plain Mono")}, {key("Size"), 36}};
    panel->setValues(partial);
    const Properties kept = panel->values();
    QCOMPARE(kept.value(key("TextFontFamily")).toString(), QStringLiteral("Plain Mono"));
    QCOMPARE(kept.value(key("Size")).toInt(), 36);
    QCOMPARE(kept.value(key("TextLetterSpacing")).toDouble(), 1.5);
    QCOMPARE(kept.value(key("TextLineSpacing")).toDouble(), 1.0);
    // Plain Mono has no bold in the test table, yet the value stays true: the family limits the
    // button, not the kept style.
    QCOMPARE(kept.value(key("TextFontWeight")).toBool(), true);
    QCOMPARE(kept.value(key("TextUpper")).toBool(), false);
    QCOMPARE(kept.value(key("FillColor")).value<QColor>(), QColor(Qt::red));
    QCOMPARE(kept.value(key("OutlineColor")).value<QColor>(), QColor(Qt::transparent));
    QCOMPARE(kept.value(key("Opacity")).toInt(), 100);
    QCOMPARE(kept.value(key("TextAlign")).toInt(), int(Enums::Center));
    // The completed table has as many keys as the default one, so the merge neither drops nor adds
    // any.
    QCOMPARE(kept.size(), TextObjectSettings::defaultValues().size());
    QCOMPARE(c.size->text(), QStringLiteral("36 пт"));
    // Setting values from code is not a user's edit and must stay silent.
    QCOMPARE(changed.count(), 0);
}

// A family the table does not know is treated like one with neither style, so both buttons are
// disabled.
void TestTextObjectSettings::boldAndItalicFollowTheFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("bold and italic") << "Heavy Sans" << true << true;
    QTest::newRow("neither") << "Plain Mono" << false << false;
    QTest::newRow("italic only") << "Slanted Script" << false << true;
    QTest::newRow("not installed") << "Nowhere Grotesk" << false << false;
}

void TestTextObjectSettings::boldAndItalicFollowTheFamily()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    TextControls c(panel);

    // A selected text: the buttons follow its family, their states its values.
    GraphicsObject text(GraphicsObject::Item);
    text.setValue(key("TextFontFamily"), family);
    text.setValue(key("TextFontWeight"), true);
    panel->setObject(&text);
    QCOMPARE(c.styles.at(0)->isEnabled(), bold);
    QCOMPARE(c.styles.at(1)->isEnabled(), italic);
    // Whether the button is checked comes from the text's own value, even in the rows where the
    // family has no bold and the button is disabled.
    QVERIFY(c.styles.at(0)->isChecked());

    // Back to the kept style, whose family has both.
    panel->setObject(nullptr);
    QVERIFY(c.styles.at(0)->isEnabled());
    QVERIFY(c.styles.at(1)->isEnabled());
    QVERIFY(!c.styles.at(0)->isChecked());

    // A family chosen in the list does the same, and is reported.
    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    // Counts as a choice made by the user, unlike setObject() above: it gives exactly one report
    // and changes the kept family.
    c.font->setFamily(family);
    QCOMPARE(c.styles.at(0)->isEnabled(), bold);
    QCOMPARE(c.styles.at(1)->isEnabled(), italic);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QLatin1String>(), key("TextFontFamily"));
    QCOMPARE(panel->values().value(key("TextFontFamily")).toString(), family);
}

// Loads a text whose values differ from the defaults in many controls at once. If filling a
// control passed for an edit, merely selecting a text would report changes and overwrite the kept
// style.
void TestTextObjectSettings::selectingATextReportsNothing()
{
    TextControls c(panel);
    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    GraphicsObject text(GraphicsObject::Item);
    text.setValue(key("TextFontFamily"), QStringLiteral("Heavy Sans"));
    text.setValue(key("Size"), 72);
    text.setValue(key("TextUnderline"), true);
    text.setValue(key("TextLineSpacing"), 2.0);
    text.setValue(key("FillColor"), QColor(Qt::blue));
    text.setValue(key("OutlineSize"), 4);
    text.setValue(key("Opacity"), 30);
    text.setValue(key("TextAlign"), QVariant::fromValue(Enums::Full));
    text.setValue(key("ZIndex"), 9);
    panel->setObject(&text);

    QCOMPARE(c.font->text(), QStringLiteral("Heavy Sans"));
    QCOMPARE(c.size->text(), QStringLiteral("72 пт"));
    QVERIFY(c.styles.at(2)->isChecked());
    QCOMPARE(c.lineSpacing->text(), QStringLiteral("2,0"));
    QCOMPARE(c.fillColor->color(), QColor(Qt::blue));
    QCOMPARE(c.outlineSize->value(), 4);
    QCOMPARE(c.opacity->value(), 30);
    QCOMPARE(c.align->checkedData().toInt(), int(Enums::Full));
    // Some reports may only come once events run; the tests below wait for them with QTRY_COMPARE.
    // Checking the count straight away could miss them.
    QTest::qWait(0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(panel->values(), TextObjectSettings::defaultValues());
}

// Opened low on the screen, the size list is kept on it, scrolling what does
// not fit.
void TestTextObjectSettings::sizeListStaysOnTheScreen()
{
    TextControls c(panel);
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(panel);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window starts 700 pixels above the bottom edge and is 680 high, so it ends about 20
    // pixels short of it. That limits the room under the size combo for a list of 18 rows.
    window.setGeometry(screen.left() + 100, screen.bottom() - 700, 340, 680);
    panel->show();
    QVERIFY(WidgetTest::showAndActivate(&window));
    WidgetTest::click(c.size);
    QTRY_VERIFY(c.size->menu()->isVisible());
    QVERIFY2(screen.contains(c.size->menu()->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(
        c.size->menu()->x()).arg(c.size->menu()->y()).arg(c.size->menu()->width()).arg(c.size->menu()->height())));
    // A second click on the combo closes the list again, so no popup is left open when the panel
    // leaves the window.
    WidgetTest::click(c.size);
    QTRY_VERIFY(!c.size->menu()->isVisible());
    // Rescues the panel from the local window, which would delete it as its child before cleanup()
    // gets to destroy it.
    panel->setParent(CSystemTools::instance()->mainWindow());
}

// Operates one control after another and checks the key, value and type it reports. The expected
// count rises by one each time, so an edit that reported twice or touched another key would be
// noticed.
void TestTextObjectSettings::controlsReportTheirKeys()
{
    TextControls c(panel);
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(panel);
    window.resize(340, 1000);
    panel->show();
    QVERIFY(WidgetTest::showAndActivate(&window));
    QSignalSpy changed(panel, &AbstractSettings::changedValue);

    WidgetTest::click(c.styles.at(1));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("TextFontItalic"));
    QCOMPARE(changed.last().at(1), QVariant(true));

    WidgetTest::click(c.align->buttons().at(1));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("TextAlign"));
    // The value must arrive as the enum type and not as a bare int; toInt() alone would accept
    // both.
    QCOMPARE(changed.last().at(1).userType(), qMetaTypeId<Enums::TextAlign>());
    QCOMPARE(changed.last().at(1).toInt(), int(Enums::Center));

    // Checking a row chooses it. Row 6, counted from 0 in 8, 9, 10, 11, 12, 14, 16, is size 16,
    // reported as an int without the unit of the caption.
    c.size->menu()->findChildren<CButton *>().at(6)->setChecked(true);
    QTRY_COMPARE(changed.count(), 3);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("Size"));
    QCOMPARE(changed.last().at(1).userType(), int(QMetaType::Int));
    QCOMPARE(changed.last().at(1).toInt(), 16);
    QCOMPARE(c.size->text(), QStringLiteral("16 пт"));

    // Row 2 of "1,0", "1,1", "1,2" is reported as the double 1.2; the decimal comma belongs to the
    // caption alone.
    c.letterSpacing->menu()->findChildren<CButton *>().at(2)->setChecked(true);
    QTRY_COMPARE(changed.count(), 4);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("TextLetterSpacing"));
    QCOMPARE(changed.last().at(1).userType(), int(QMetaType::Double));
    QCOMPARE(changed.last().at(1).toDouble(), 1.2);

    // The number and z-order selectors are expected to report within the call, so the last signal
    // is read without waiting.
    c.opacity->setIntValue(55);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("Opacity"));
    emit c.zIndex->valueChanged(ZIndexSelector::FORWARD);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("ZIndex"));
    QCOMPARE(changed.last().at(1).toInt(), 1);

    const Properties kept = panel->values();
    QCOMPARE(kept.value(key("TextFontItalic")), QVariant(true));
    QCOMPARE(kept.value(key("TextAlign")).toInt(), int(Enums::Center));
    QCOMPARE(kept.value(key("Size")).toInt(), 16);
    QCOMPARE(kept.value(key("TextLetterSpacing")).toDouble(), 1.2);
    QCOMPARE(kept.value(key("Opacity")).toInt(), 55);
    // A z-order step is a one-time action on an object, not part of a style, so it is reported but
    // not kept.
    QVERIFY(!kept.contains(key("ZIndex")));

    QVERIFY(c.styles.at(1)->isChecked());
    QVERIFY(c.align->buttons().at(1)->isChecked());
    QVERIFY(!c.align->buttons().at(0)->isChecked());
    QVERIFY(PanelsTest::saveSettledGrab(&window, QStringLiteral("textobjectsettings.png")));
    panel->setParent(CSystemTools::instance()->mainWindow());
}

// Outline size and shadow are kept only while the panel lives. Here they are 6 and 5 before
// destruction, but both are stored as 0, while the upper case setting is stored as chosen.
void TestTextObjectSettings::outlineSizeAndShadowLastOneRun()
{
    TextControls c(panel);
    c.outlineSize->setIntValue(6);
    c.styles.at(4)->setChecked(true);
    // The button's change may reach the kept table late. Destroying the panel before that would
    // lose it, so the test waits here.
    QTRY_VERIFY(panel->values().value(key("TextUpper")).toBool());
    panel->setValue(key("Shadow"), 5);
    QSignalSpy written(settingsProvider(), &SettingsProvider::TextObjectSettingsChanged);
    TextObjectSettings::destroyInstance();
    QCOMPARE(written.count(), 1);

    const Properties stored = PanelsTest::storedInFile(QStringLiteral("TextObjectSettings")).value<Properties>();
    QCOMPARE(stored.value(key("TextUpper")).toBool(), true);
    QCOMPARE(stored.value(key("OutlineSize")), QVariant(0));
    QCOMPARE(stored.value(key("Shadow")), QVariant(0));

    // The next run starts from the stored style; an untouched panel writes nothing.
    panel = TextObjectSettings::instance();
    // The controls found earlier died with the old panel, so they are looked up again in the new
    // one.
    QVERIFY(TextControls(panel).styles.at(4)->isChecked());
    QCOMPARE(TextControls(panel).outlineSize->value(), 0);
    TextObjectSettings::destroyInstance();
    QCOMPARE(written.count(), 1);

    // A stored table that lacks keys is completed from what the controls show.
    Properties partial = TextObjectSettings::defaultValues();
    partial.remove(key("TextLetterSpacing"));
    // Stored while no panel exists, so that the instance created next loads this incomplete table.
    settingsProvider()->setTextObjectSettings(partial);
    panel = TextObjectSettings::instance();
    // The new panel's letter spacing control shows 1,0, so the missing key is filled in as the
    // double 1.0.
    QCOMPARE(panel->values().value(key("TextLetterSpacing")), QVariant(1.0));
}

// With no text selected, an edit changes just the kept style and adds no undo step. The next text
// created takes that style, including the default family that was not edited.
void TestTextObjectSettings::keptStyleGoesToTheNextText()
{
    EditingDocument f;
    QCOMPARE(f.provider.panel(Enums::TextSetting), panel);
    f.document.setTool(Enums::Tool::Text);

    QVERIFY(!f.document.selectedObject());
    QUndoStack *stack = f.document.commandManager()->mainStack();
    const int steps = stack->count();
    // Switches italic on; at index 0 is bold, at 1 italic.
    TextControls(panel).styles.at(1)->setChecked(true);
    QTRY_VERIFY(panel->values().value(key("TextFontItalic")).toBool());
    QCOMPARE(stack->count(), steps);

    GraphicsTextItem *text = f.document.createTextItem(QPointF(20, 20));
    QCOMPARE(text->object()->value(key("TextFontItalic")), QVariant(true));
    QCOMPARE(text->object()->value(key("TextFontFamily")).toString(), QStringLiteral("Open Sans"));
    text->setState(GraphicsItem::Created);
}

// With a text selected, the same edit changes that text instead: italic goes from false to true as
// one undo step, and undo() brings false back.
void TestTextObjectSettings::styleOfASelectedTextIsUndoable()
{
    EditingDocument f;
    f.document.setTool(Enums::Tool::Text);
    GraphicsTextItem *text = f.document.createTextItem(QPointF(20, 20));
    text->setState(GraphicsItem::Created);
    QCOMPARE(f.document.selectedObject(), text->object());
    // The edit below is meant to hit a finished text, so the item must be selected and no longer
    // new before the panel is pointed at it.
    QVERIFY(!text->object()->isNew());
    panel->setObject(text->object());

    QUndoStack *stack = f.document.commandManager()->mainStack();
    // The count is taken after the text has been created, so steps left by the creation do not
    // disturb the comparison.
    const int steps = stack->count();
    TextControls(panel).styles.at(1)->setChecked(true);
    QTRY_COMPARE(text->object()->value(key("TextFontItalic")), QVariant(true));
    QCOMPARE(stack->count(), steps + 1);
    stack->undo();
    QCOMPARE(text->object()->value(key("TextFontItalic")), QVariant(false));
}

OBJECT_SETTINGS_TEST_MAIN(TestTextObjectSettings)
#include "tst_textobjectsettings.moc"
