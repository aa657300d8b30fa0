/*
 * Checks the colour dialog, its hex field and its swatch buttons, from single calls on one widget
 * up to keys typed into the shown dialog. Tests of the whole dialog go through the Dialog fixture,
 * which finds the controls by type and creation order, so an index there stands for a fixed swatch
 * or colour channel. The behaviour tests change one control, then compare the dialog's colour, the
 * other controls and the number of colorSelected reports. Tests share no widgets, so they don't
 * depend on each other's order.
 */
#include "dialogs/color/colorbutton.h"
#include "dialogs/color/colordialog.h"
#include "dialogs/color/colorpickerhsv.h"
#include "dialogs/color/colorslider.h"
#include "dialogs/color/hexspinbox.h"

#include "uilib/icons/cicon.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/ctitlebar.h"

#include "../../widgettest.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

// The dialog and its controls, found in the order they were made.
struct Dialog
{
    // The order of the lookups matters: hex must be known before the loop that fills rgb, and the
    // indexes used by the tests follow the order in which the dialog makes its children.
    Dialog()
    {
        dialog.retranslate();
        palette = dialog.findChildren<ColorButton *>();
        hex = dialog.findChild<HexSpinBox *>();
        // The hex field is a CSpinBox too and turns up in this search. Left in, it would shift the
        // channels; without it rgb holds red at 0, green at 1 and blue at 2.
        for (CSpinBox *box : dialog.findChildren<CSpinBox *>()) {
            if (box != hex)
                rgb << box;
        }
        hue = dialog.findChild<ColorSlider *>();
        picker = dialog.findChild<ColorPickerHSV *>();
    }

    // Index of the first checked swatch, or -1 when the current colour is not in the palette.
    int checkedIndex() const
    {
        for (int i = 0; i < palette.size(); ++i) {
            if (palette.at(i)->isChecked())
                return i;
        }
        return -1;
    }

    // Sends the key where a real keyboard would: to the focused widget, or to the dialog itself
    // when nothing in the application has focus.
    void key(Qt::Key key)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
        QTest::keyClick(target, key);
    }

    // Tests that type or set focus must call this first and stop if it fails, since a widget gets
    // keyboard focus only in an active window.
    bool show()
    {
        dialog.move(100, 100);
        return WidgetTest::showAndActivate(&dialog);
    }

    // Owns the controls the pointers below refer to; they are valid only as long as this member
    // lives.
    ColorDialog dialog;
    QList<ColorButton *> palette;
    HexSpinBox *hex;
    QList<CSpinBox *> rgb;
    ColorSlider *hue;
    ColorPickerHSV *picker;
};

// A box whose protected overrides the tests may call.
class OpenHexSpinBox : public HexSpinBox
{
public:
    OpenHexSpinBox() : HexSpinBox(-1) {}
    using HexSpinBox::textFromValue;
    using HexSpinBox::valueFromText;
};

// Paints one widget into an image of its own size, so image coordinates equal widget coordinates.
QImage render(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content. Cleared, pixels the widget leaves unpainted keep alpha
    // 0, which buttonPictures relies on.
    image.fill(Qt::transparent);
    // Empty flags leave out the window background and the children that render() draws by default;
    // the background would hide the transparent pixels.
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

// QtTest runs each private slot as a test and calls the slot of the same name with _data first to
// get its rows.
class TestColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void hexValidate_data();
    void hexValidate();
    void hexText_data();
    void hexText();
    void hexTyping();
    void hexTypedAfterNoColor();
    void buttonPictures();
    void alwaysClickable();
    void layoutAndTexts();
    void setColorShowsWithoutReporting_data();
    void setColorShowsWithoutReporting();
    void changes_data();
    void changes();
    void tabWalksThePalette();
    void escapeRestoresReturnKeeps();
};

// The cursor must stay behind the same character while the text is rewritten. For "0xff6b00" at 8,
// dropping "0x" takes 2 and the added "#" gives 1, so 7; for "  ab " at 4, two leading blanks go
// and "#" comes, so 3.
void TestColorDialog::hexValidate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("outPos");
    QTest::addColumn<int>("state");
    const int ok = QValidator::Acceptable;
    QTest::newRow("plain") << "ff6b00" << 6 << "#FF6B00" << 7 << ok;
    QTest::newRow("hash") << "#ff6b00" << 7 << "#FF6B00" << 7 << ok;
    QTest::newRow("0x") << "0xff6b00" << 8 << "#FF6B00" << 7 << ok;
    QTest::newRow("hash and 0x") << "#0xff6b00" << 9 << "#FF6B00" << 7 << ok;
    QTest::newRow("first key") << "f" << 1 << "#F" << 2 << ok;
    QTest::newRow("blanks") << "  ab " << 4 << "#AB" << 3 << ok;
    // Intermediate rather than Invalid, as a validator's Invalid would refuse the edit and the
    // field could not be cleared for a new code.
    QTest::newRow("empty") << "" << 0 << "" << 0 << int(QValidator::Intermediate);
    QTest::newRow("only hash") << "#" << 1 << "#" << 1 << int(QValidator::Intermediate);
    QTest::newRow("no number") << "xyz" << 3 << "#XYZ" << 4 << int(QValidator::Invalid);
    // One above the largest code, 0xffffff. Rejected text is still rewritten with "#" and
    // capitals.
    QTest::newRow("too big") << "1000000" << 7 << "#1000000" << 8 << int(QValidator::Invalid);
    QTest::newRow("0X is no prefix") << "0Xzz" << 4 << "#0XZZ" << 5 << int(QValidator::Invalid);
}

void TestColorDialog::hexValidate()
{
    QFETCH(QString, input);
    QFETCH(int, pos);
    QFETCH(QString, output);
    QFETCH(int, outPos);
    QFETCH(int, state);
    HexSpinBox box(-1);
    // validate() changes both arguments in place, so the comparisons below see its results, not
    // the row's input.
    QCOMPARE(int(box.validate(input, pos)), state);
    QCOMPARE(input, output);
    QCOMPARE(pos, outPos);
}

void TestColorDialog::hexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("six digits") << "#FF6B00" << 0xff6b00;
    QTest::newRow("lower case") << "ff6b00" << 0xff6b00;
    QTest::newRow("last six count") << "12FF6B00" << 0xff6b00;
    // Four characters are fewer than six, so the "#" is part of what is read and the whole is no
    // number: 0. hexTyping depends on this for half-typed codes.
    QTest::newRow("hash within the last six") << "#FF6" << 0;
    QTest::newRow("no number") << "ZZZZZZ" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestColorDialog::hexText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    OpenHexSpinBox box;
    QCOMPARE(box.valueFromText(text), value);
    // The text from a value has no "#", which validate() adds, and is padded to six digits: 0xab
    // gives "0000AB".
    QCOMPARE(box.textFromValue(0xff6b00), QStringLiteral("FF6B00"));
    QCOMPARE(box.textFromValue(0x0000ab), QStringLiteral("0000AB"));
    // Below the codes, no colour, shown as an empty field.
    QCOMPARE(box.minimum(), int(HexSpinBox::NoColor));
    QCOMPARE(box.textFromValue(HexSpinBox::NoColor), QString());
    QCOMPARE(box.maximum(), 0xffffff);
}

// Types a code in two halves to show what the dialog holds in between.
void TestColorDialog::hexTyping()
{
    Dialog f;
    QVERIFY(f.show());
    f.dialog.setColor(QColor(Qt::white));
    QSignalSpy spy(&f.dialog, &ColorDialog::colorSelected);
    f.hex->setFocus();
    // The typed keys must replace the white code already in the field, not add to it.
    f.hex->selectAll();
    QTest::keyClicks(f.hex, QStringLiteral("ff6"));
    QCOMPARE(f.hex->findChild<QLineEdit *>()->text(), QStringLiteral("#FF6"));
    // "#FF6" reads as 0, so a partial code makes the dialog black until the sixth digit arrives.
    QCOMPARE(f.dialog.color(), QColor(Qt::black));
    QTest::keyClicks(f.hex, QStringLiteral("b00"));
    QCOMPARE(f.hex->findChild<QLineEdit *>()->text(), QStringLiteral("#FF6B00"));
    QCOMPARE(f.dialog.color(), QColor(0xff6b00));
    // Only the last report is compared, because the half-typed code has changed the colour before
    // it.
    QCOMPARE(spy.last().first().value<QColor>(), QColor(0xff6b00));
    // The palette follows the typed code.
    QCOMPARE(f.checkedIndex(), 2);
}

void TestColorDialog::hexTypedAfterNoColor()
{
    Dialog f;
    QVERIFY(f.show());
    f.dialog.setColor(QColor(Qt::transparent));
    auto *edit = f.hex->findChild<QLineEdit *>();
    // No code for no colour: the field shows its placeholder.
    QCOMPARE(edit->text(), QString());
    QVERIFY(!edit->placeholderText().isEmpty());
    QSignalSpy spy(&f.dialog, &ColorDialog::colorSelected);
    f.hex->setFocus();
    QTest::keyClicks(f.hex, QStringLiteral("000000"));
    QCOMPARE(edit->text(), QStringLiteral("#000000"));
    QCOMPARE(f.dialog.color(), QColor(Qt::black));
    QCOMPARE(f.checkedIndex(), 13);
    // The first "0" already turns no colour into black; the five that follow leave the value at 0
    // and report nothing more.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QColor>(), QColor(Qt::black));
    // Stepping down from black keeps black.
    QTest::keyClick(f.hex, Qt::Key_Down);
    // The minimum is NoColor, below 0, so the range alone would let this step go from black to no
    // colour.
    QCOMPARE(f.hex->value(), 0);
    QCOMPARE(spy.count(), 1);
}

void TestColorDialog::buttonPictures()
{
    ColorButton button(-1);
    button.setIconSize(QSize(24, 24));
    button.resize(32, 32);
    QCOMPARE(button.icon()->path(), QStringLiteral(":/svg/notcolor.svg"));
    QVERIFY(!button.color().isValid());

    button.setColor(QColor(Qt::red));
    QCOMPARE(button.icon()->path(), QStringLiteral(":/svg/color.svg"));
    QImage image = render(&button);
    // Kept for the later pictures as well, which holds because the button's size and icon size
    // don't change again.
    const QRect icon = button.iconRect();
    QCOMPARE(image.pixelColor(icon.center()), QColor(Qt::red));
    // The grey ring on the swatch's edge.
    const QColor edge = image.pixelColor(icon.center().x(), icon.top());
    // Plain red would be 255, 0, 0. Less red and some green at the edge show that grey is mixed
    // in.
    QVERIFY2(edge.red() < 250 && edge.green() > 20, qPrintable(edge.name(QColor::HexArgb)));

    // The theme may reset the tint; the colour comes back.
    button.applyStyle();
    QCOMPARE(render(&button).pixelColor(icon.center()), QColor(Qt::red));

    // An invalid colour and a fully transparent one must both bring back the crossed-out picture.
    for (const QColor &none : {QColor(), QColor(Qt::transparent)}) {
        button.setColor(none);
        QCOMPARE(button.icon()->path(), QStringLiteral(":/svg/notcolor.svg"));
        image = render(&button);
        // No ring: the top of the crossed-out circle keeps its tint.
        const QColor top = image.pixelColor(icon.center().x(), icon.top() + 2);
        // QColor::rgb() always reports full alpha, so this compares the tint alone and a partly
        // covered pixel still matches.
        QCOMPARE(top.rgb(), QColor(0xff, 0x8e, 0x87).rgb());
        QCOMPARE(image.pixelColor(icon.center().x(), icon.top()).alpha(), 0);
    }
}

// The button starts checked in a group that allows none checked, so neither click may be swallowed
// or uncheck it.
void TestColorDialog::alwaysClickable()
{
    QWidget window;
    CButtonGroup group(-1);
    group.setAllowNoneChecked(true);
    auto *button = new ColorButton(-1, &window);
    button->setGeometry(10, 10, 40, 40);
    group.registerButton(button, 1);
    button->setAlwaysClickable(true);
    button->setCheckedSilently(true);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &CButton::clicked);
    WidgetTest::click(button);
    WidgetTest::click(button);
    // Lets events still queued by the clicks run before they are counted.
    QTest::qWait(10);
    QCOMPARE(clicks.count(), 2);
    QVERIFY(button->isChecked());
    // A release outside is no click.
    WidgetTest::moveTo(button, QPoint(5, 5));
    WidgetTest::press(button, QPoint(5, 5));
    // The button is 40 by 40, so 60, 60 in its own coordinates lies outside.
    WidgetTest::release(button, QPoint(60, 60));
    QCOMPARE(clicks.count(), 2);
}

void TestColorDialog::layoutAndTexts()
{
    Dialog f;
    QCOMPARE(f.dialog.titleBar()->titleLabel()->text(), QStringLiteral("Задайте цвет"));
    QStringList labels;
    // Searched in the content widget only, which keeps the title out of the list; the labels come
    // in creation order.
    for (CWidgetText *label : f.dialog.contentWidget()->findChildren<CWidgetText *>())
        labels << label->text();
    QCOMPARE(labels, (QStringList{"Свой цвет", " Hex", " R", " G", " B"}));
    QCOMPARE(f.palette.size(), 14);
    for (int i = 0; i < f.palette.size(); ++i)
        QCOMPARE(f.palette.at(i)->color(), ColorDialog::paletteColors().at(i));
    QCOMPARE(ColorDialog::paletteColors().at(2), QColor(0xff6b00));
    QVERIFY(f.dialog.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(f.dialog.styleType(), 1003);
    QCOMPARE(f.rgb.size(), 3);
    for (CSpinBox *box : f.rgb)
        QCOMPARE(box->maximum(), 255);
    QVERIFY(f.show());
    // Two rows of seven.
    QCOMPARE(f.palette.at(7)->x(), f.palette.at(0)->x());
    QVERIFY(f.palette.at(7)->y() > f.palette.at(0)->y());
    QCOMPARE(f.palette.at(6)->y(), f.palette.at(0)->y());
    // The picker's square starts 16 pixels in.
    QCOMPARE(f.picker->mapTo(f.dialog.contentWidget(), QPoint(9, 0)).x(), 16);
}

void TestColorDialog::setColorShowsWithoutReporting_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("hue");
    QTest::newRow("transparent") << QColor(Qt::transparent) << 0 << "" << 0;
    QTest::newRow("palette orange") << QColor(0xff6b00) << 2 << "FF6B00" << QColor(0xff6b00).hue();
    // QColor gives hue -1 for colours without one, such as white, but the slider and the picker
    // are to show 0.
    QTest::newRow("white") << QColor(Qt::white) << 6 << "FFFFFF" << 0;
    QTest::newRow("outside the palette") << QColor(10, 200, 30) << -1 << "0AC81E" << QColor(10, 200, 30).hue();
    // The palette match includes alpha: opaque red is a swatch, this red is not. The hex field
    // shows the code without the alpha.
    QTest::newRow("half transparent red") << QColor(255, 0, 0, 128) << -1 << "FF0000" << 0;
}

void TestColorDialog::setColorShowsWithoutReporting()
{
    QFETCH(QColor, color);
    QFETCH(int, checked);
    QFETCH(QString, hex);
    QFETCH(int, hue);
    Dialog f;
    // Starting from black makes every row a real change, the transparent one by its alpha.
    f.dialog.setColor(QColor(Qt::black));
    QSignalSpy spy(&f.dialog, &ColorDialog::colorSelected);
    f.dialog.setColor(color);
    QCOMPARE(f.dialog.color(), color);
    QCOMPARE(f.checkedIndex(), checked);
    // Shown with the "#" that typed codes get; no colour shows no code.
    QCOMPARE(f.hex->text(), hex.isEmpty() ? QString() : QLatin1Char('#') + hex);
    QCOMPARE(f.rgb.at(0)->value(), color.red());
    QCOMPARE(f.rgb.at(1)->value(), color.green());
    QCOMPARE(f.rgb.at(2)->value(), color.blue());
    QCOMPARE(f.hue->value(), hue);
    QCOMPARE(f.picker->hue(), hue);
    QCOMPARE(f.picker->saturation(), color.hsvSaturation());
    QCOMPARE(f.picker->value(), color.value());
    // Gives a delayed report the chance to arrive, so that the count of 0 means something.
    QTest::qWait(10);
    QCOMPARE(spy.count(), 0);
}

// The meaning of "value" depends on the source: a channel, a code, a hue or a palette index. The
// picker row ignores it. Channel boxes keep the alpha; hex, hue, picker and palette give an opaque
// colour.
void TestColorDialog::changes_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("result");
    const QColor clear(Qt::transparent);
    QTest::newRow("red keeps alpha 0") << clear << "red" << 200 << QColor(200, 0, 0, 0);
    QTest::newRow("blue keeps alpha 128") << QColor(0, 0, 0, 128) << "blue" << 50 << QColor(0, 0, 50, 128);
    QTest::newRow("green") << QColor(Qt::white) << "green" << 10 << QColor(255, 10, 255);
    QTest::newRow("hex is opaque") << clear << "hex" << 0x123456 << QColor(0x12, 0x34, 0x56);
    // Transparent has saturation and value 0, and any hue at value 0 is black; only the alpha
    // changes.
    QTest::newRow("hue over transparent is black") << clear << "hue" << 120 << QColor(Qt::black);
    QTest::newRow("hue keeps saturation and value") << QColor(Qt::red) << "hue" << 240 << QColor(Qt::blue);
    QTest::newRow("picker is opaque") << QColor(255, 0, 0, 10) << "picker" << 0 << QColor(Qt::white);
    QTest::newRow("palette") << clear << "palette" << 8 << QColor(0x0066ff);
}

void TestColorDialog::changes()
{
    QFETCH(QColor, start);
    QFETCH(QString, source);
    QFETCH(int, value);
    QFETCH(QColor, result);
    Dialog f;
    f.dialog.setColor(start);
    QSignalSpy spy(&f.dialog, &ColorDialog::colorSelected);
    if (source == QLatin1String("red"))
        f.rgb.at(0)->setValue(value);
    else if (source == QLatin1String("green"))
        f.rgb.at(1)->setValue(value);
    else if (source == QLatin1String("blue"))
        f.rgb.at(2)->setValue(value);
    else if (source == QLatin1String("hex"))
        f.hex->setValue(value);
    else if (source == QLatin1String("hue"))
        f.hue->setValue(value);
    else if (source == QLatin1String("picker"))
        f.picker->setHsv(0, 0, 255);
    else
        f.palette.at(value)->setChecked(true);
    // The change also updates the other controls. If one of them reported in turn, the count would
    // go past 1.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QColor>(), result);
    QCOMPARE(f.dialog.color(), result);
    QCOMPARE(f.rgb.at(0)->value(), result.red());
    // rgb() sets the alpha byte to 0xff, which must be masked off: QColor(200, 0, 0, 0) gives
    // 0xffc80000 and then 0xc80000. Alpha 0 with a red part still shows a code.
    QCOMPARE(f.hex->value(), int(result.rgb() & 0xffffff));
}

// Tab steps to the next swatch instead of moving the focus, which stays in the red box throughout.
void TestColorDialog::tabWalksThePalette()
{
    Dialog f;
    QVERIFY(f.show());
    f.rgb.at(0)->setFocus();
    QSignalSpy spy(&f.dialog, &ColorDialog::colorSelected);

    f.dialog.setColor(QColor(10, 200, 30));
    f.key(Qt::Key_Tab);
    // A colour outside the palette has no place to step from, so the walk starts at swatch 0.
    QCOMPARE(f.dialog.color(), QColor(Qt::transparent));
    QCOMPARE(f.checkedIndex(), 0);
    QVERIFY(f.rgb.at(0)->hasFocus());

    f.key(Qt::Key_Tab);
    QCOMPARE(f.dialog.color(), QColor(0xff0000));

    // Black is the last swatch, 13, so the next Tab wraps round to 0.
    f.dialog.setColor(QColor(Qt::black));
    f.key(Qt::Key_Tab);
    QCOMPARE(f.dialog.color(), QColor(Qt::transparent));
    QCOMPARE(f.checkedIndex(), 0);
    // One report for each of the three Tabs; the two setColor calls add none.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last().first().value<QColor>(), QColor(Qt::transparent));
    QVERIFY(f.rgb.at(0)->hasFocus());
}

void TestColorDialog::escapeRestoresReturnKeeps()
{
    Dialog f;
    // Set before the dialog is shown, because the colour it has when shown is the one Escape
    // restores.
    f.dialog.setColor(QColor(Qt::white));
    QVERIFY(f.show());
    QSignalSpy spy(&f.dialog, &ColorDialog::colorSelected);
    f.hex->setValue(0x00ff00);
    QCOMPARE(f.dialog.color(), QColor(Qt::green));
    f.key(Qt::Key_Escape);
    QTRY_VERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.color(), QColor(Qt::white));
    // One report for the hex change and one for the restored white, so listeners learn that the
    // change was undone.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().value<QColor>(), QColor(Qt::white));

    // Shown again: green is what Escape would return to; Return keeps the change.
    f.dialog.setColor(QColor(Qt::green));
    QVERIFY(f.show());
    // Full blue added to green, 0, 255, 0, gives cyan.
    f.rgb.at(2)->setValue(255);
    f.key(Qt::Key_Return);
    QTRY_VERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.color(), QColor(Qt::cyan));
    // Only the blue change adds a report; Return closes without repeating it.
    QCOMPARE(spy.count(), 3);
}

EDITOR_THEMED_TEST_MAIN(TestColorDialog)
#include "tst_colordialog.moc"
