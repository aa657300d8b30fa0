/*
 * Moves text properties between the panel's controls and either the followed text or the kept
 * style. Tables in Private pair property keys with controls, and the wiring, the completion of
 * missing values and the display all walk these tables, so a control added to one of them takes
 * part in all three. Edits leave through setValue or reportChanges; incoming values pass through
 * applyValues to applyValue, one key at a time. The constructor must create the controls before it
 * wires them, sets their texts and loads the kept style, which the destructor saves.
 */
#include "toolpanels/objectsettings/textobjectsettings.h"

#include "app/enums.h"
#include "app/settingsprovider.h"
#include "app/theme/editorfonts.h"
#include "document/graphicsobject.h"
#include "toolpanels/fontpicker/fontscombo.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/shadowselector.h"
#include "toolpanels/selectors/zindexselector.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cwindowmenu.h"

#include <QBoxLayout>
#include <QColor>
#include <QLocale>

namespace {

const QString textSettingsKey = QStringLiteral("TextObjectSettings");

QLatin1String textKey(const char *name)
{
    // QLatin1String keeps the pointer and copies nothing, so pass string literals only: the keys
    // are captured by lambdas and stored in property maps that outlive the call.
    return QLatin1String(name);
}

QString pointSizeText(int size)
{
    return QStringLiteral("%1 пт").arg(size, 0, 10);
}

// Spacings read with a decimal comma, whatever the system's locale.
QString spacingText(double spacing)
{
    // One decimal is always written: 1.3 gives "1,3" and 2.0 gives "2,0".
    return QLocale(QStringLiteral("ru_RU")).toString(spacing, 'f', 1);
}

CComboBase *newTextCombo(QWidget *parent)
{
    return new CComboBase(18, QSizePolicy::Preferred, 1, parent);
}

// A caption above its control.
QVBoxLayout *captioned(QWidget *caption, QWidget *control)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption);
    column->addWidget(control);
    return column;
}

} // namespace

class TextObjectSettings::Private
{
public:
    // These numbers are both the items' data and the source of their labels. The constructor adds
    // an item for each, and retranslate finds the item again by the same number, so both must go
    // through the same list. The two spacing lists below work the same way.
    const QList<int> fontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 120, 216};
    const QList<double> lineSpacings{1.0, 1.3, 1.5, 2.0};
    const QList<double> letterSpacings{1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 2.0};

    CWidgetText *fontCaption = nullptr;
    FontsCombo *font = nullptr;
    CWidgetText *sizeCaption = nullptr;
    CComboBase *size = nullptr;
    CButton *bold = nullptr;
    CButton *italic = nullptr;
    CButton *underline = nullptr;
    CButton *strikeOut = nullptr;
    CButton *upper = nullptr;
    CWidgetText *lineSpacingCaption = nullptr;
    CComboBase *lineSpacing = nullptr;
    CWidgetText *letterSpacingCaption = nullptr;
    CComboBase *letterSpacing = nullptr;
    CButtonGroup *align = nullptr;
    ColorSelector *fillColor = nullptr;
    ColorSelector *outlineColor = nullptr;
    IntSelector *outlineSize = nullptr;
    IntSelector *opacity = nullptr;
    ShadowSelector *shadow = nullptr;
    ZIndexSelector *zIndex = nullptr;

    // The style buttons by the key each one shows.
    QList<QPair<QLatin1String, CButton *>> styleButtons() const
    {
        // The pairs are built from the pointers at the time of the call, so a call before the
        // buttons exist would return nulls. The order here is also the order of the buttons in the
        // style row.
        return {{textKey("TextFontWeight"), bold},
                {textKey("TextFontItalic"), italic},
                {textKey("TextUnderline"), underline},
                {textKey("TextStrikeOut"), strikeOut},
                {textKey("TextUpper"), upper}};
    }
    QList<QPair<QLatin1String, CComboBase *>> lists() const
    {
        return {{textKey("Size"), size},
                {textKey("TextLineSpacing"), lineSpacing},
                {textKey("TextLetterSpacing"), letterSpacing}};
    }
    QList<QPair<QLatin1String, ColorSelector *>> colors() const
    {
        // Both entries are handled as QColor: setValues reads them with color() and applyValue
        // converts the incoming value before setColor.
        return {{textKey("FillColor"), fillColor}, {textKey("OutlineColor"), outlineColor}};
    }
    QList<QPair<QLatin1String, IntSelector *>> numbers() const
    {
        return {{textKey("Opacity"), opacity}, {textKey("OutlineSize"), outlineSize}};
    }
};

TextObjectSettings *TextObjectSettings::instance()
{
    return SharedPanel<TextObjectSettings>::instance();
}

void TextObjectSettings::destroyInstance()
{
    SharedPanel<TextObjectSettings>::destroy();
}

Properties TextObjectSettings::defaultValues()
{
    // The value types follow the controls: int for the size and double for the spacings, like the
    // data of the combo items, and bool for the checkable style buttons. The outline starts with
    // alpha 0 and size 0, so a new text has none. Shadow has no entry here.
    return Properties{
        {textKey("TextFontFamily"), EditorFonts::family(QStringLiteral("Segoe UI"))},
        {textKey("Size"), 12},
        {textKey("TextFontWeight"), false},
        {textKey("TextFontItalic"), false},
        {textKey("TextUnderline"), false},
        {textKey("TextStrikeOut"), false},
        {textKey("TextUpper"), false},
        {textKey("FillColor"), QColor(Qt::black)},
        {textKey("OutlineColor"), QColor(0, 0, 0, 0)},
        {textKey("Opacity"), 100},
        {textKey("OutlineSize"), 0},
        {textKey("TextLetterSpacing"), 1.0},
        {textKey("TextLineSpacing"), 1.0},
        {textKey("TextAlign"), QVariant::fromValue(Enums::Left)},
    };
}

TextObjectSettings::TextObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
    , d(new Private)
{
    // Registers the enum under its bare name, for lookups of the type by a name string.
    qRegisterMetaType<TextType>("TextType");
    d->fontCaption = new CWidgetText(1078, this);
    d->font = new FontsCombo(18, this);
    d->sizeCaption = new CWidgetText(1078, this);
    d->size = newTextCombo(this);
    for (int size : d->fontSizes)
        d->size->addItem(size, pointSizeText(size));
    // Has to come after the loop, which adds the item whose data is 12; the number is the same as
    // in defaultValues.
    d->size->setCurrentDataSilently(12);
    // Scrolling is turned on for this list alone: it has 18 entries, against 4 and 7 in the
    // spacing lists.
    d->size->menu()->enableScrolling(Qt::Vertical, 39);

    // Each row holds the address of a field in Private, so the loop below can create a button and
    // store it in its field in one step.
    const struct {
        CButton **button;
        const char *icon;
    } styles[] = {{&d->bold, ":/svg/texttool/bold.svg"},
                  {&d->italic, ":/svg/texttool/italic.svg"},
                  {&d->underline, ":/svg/texttool/underline.svg"},
                  {&d->strikeOut, ":/svg/texttool/strikethrough.svg"},
                  {&d->upper, ":/svg/texttool/uppercase.svg"}};
    for (const auto &style : styles) {
        *style.button = new CButton(1045, QLatin1String(style.icon), this);
        (*style.button)->setCheckable(true);
    }

    d->lineSpacingCaption = new CWidgetText(1079, this);
    d->lineSpacing = newTextCombo(this);
    for (double spacing : d->lineSpacings)
        d->lineSpacing->addItem(spacing, spacingText(spacing));
    d->lineSpacing->setCurrentDataSilently(1.0);
    d->letterSpacingCaption = new CWidgetText(1079, this);
    d->letterSpacing = newTextCombo(this);
    for (double spacing : d->letterSpacings)
        d->letterSpacing->addItem(spacing, spacingText(spacing));
    d->letterSpacing->setCurrentDataSilently(1.0);

    d->align = new CButtonGroup(1045, this);
    // Each button carries its alignment as a QVariant. The toggled signal hands that value back
    // for setValue, and applyValue passes the same kind of value to check a button.
    const struct {
        Enums::TextAlign align;
        const char *icon;
    } alignments[] = {{Enums::Left, ":/svg/texttool/align_left.svg"},
                      {Enums::Center, ":/svg/texttool/align_center.svg"},
                      {Enums::Right, ":/svg/texttool/align_right.svg"},
                      {Enums::Full, ":/svg/texttool/align_full.svg"}};
    QList<CButton *> alignButtons;
    for (const auto &alignment : alignments)
        alignButtons.append(d->align->addButton(QVariant::fromValue(alignment.align), QLatin1String(alignment.icon)));
    // Matches no button: none is checked until values are shown.
    d->align->setCheckedDataSilently(QVariant::fromValue(Default));

    d->fillColor = new ColorSelector(Qt::Vertical, this);
    d->outlineColor = new ColorSelector(Qt::Vertical, this);
    d->outlineSize = new IntSelector(this);
    d->opacity = newPercentSelector(100);
    d->shadow = newShadowSelector();
    d->zIndex = new ZIndexSelector(this);

    connect(d->font, &FontsCombo::familyChanged, this,
            [this](const QString &family) { setValue(textKey("TextFontFamily"), family); });
    // These connections keep the two buttons in step while the user picks fonts. followFamily
    // reads the same state directly, for the start and for a family set silently.
    connect(d->font, &FontsCombo::hasBoldChanged, d->bold, &QWidget::setEnabled);
    connect(d->font, &FontsCombo::hasItalicChanged, d->italic, &QWidget::setEnabled);
    followFamily();
    for (const auto &list : d->lists()) {
        // The key is copied to a local that the lambda captures by value, because the list being
        // walked is a temporary that is gone after the loop.
        const QLatin1String name = list.first;
        connect(list.second, &CComboBase::currentDataChanged, this,
                [this, name](const QVariant &data) { setValue(name, data); });
    }
    for (const auto &style : d->styleButtons()) {
        const QLatin1String name = style.first;
        connect(style.second, &CButton::toggled, this, [this, name](bool checked) { setValue(name, checked); });
    }
    connect(d->align, &CButtonGroup::toggled, this, [this](CButton *button, const QVariant &align) {
        // Only a button that became checked names an alignment.
        if (button)
            setValue(textKey("TextAlign"), align);
    });
    for (const auto &color : d->colors())
        reportChanges(color.first, color.second);
    for (const auto &number : d->numbers())
        reportChanges(number.first, number.second);
    reportChanges(d->shadow);
    reportChanges(d->zIndex);

    QVBoxLayout *layout = panelLayout(QMargins(0, 16, 0, 16));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);

    QHBoxLayout *fontRow = insetRow(8);
    // The stretch factors 9 and 5 divide the row's width between font and size: 280 pixels would
    // be split into 180 and 100, as far as the controls' minimum widths allow.
    fontRow->addLayout(captioned(d->fontCaption, d->font), 9);
    fontRow->addLayout(captioned(d->sizeCaption, d->size), 5);
    body->addLayout(fontRow);

    QHBoxLayout *styleRow = insetRow(4);
    for (const auto &style : d->styleButtons())
        styleRow->addWidget(style.second);
    body->addLayout(styleRow);

    QHBoxLayout *spacingRow = insetRow(8);
    spacingRow->addLayout(captioned(d->lineSpacingCaption, d->lineSpacing));
    spacingRow->addLayout(captioned(d->letterSpacingCaption, d->letterSpacing));
    body->addLayout(spacingRow);

    QHBoxLayout *alignRow = insetRow(4);
    for (CButton *button : alignButtons)
        alignRow->addWidget(button);
    body->addLayout(alignRow);

    QVBoxLayout *colorBlock = insetColumn(16);
    colorBlock->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    auto *colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    colorRow->setSpacing(20);
    colorRow->addWidget(d->fillColor);
    // The stretch between the two selectors pushes them to opposite ends of the row.
    colorRow->addStretch();
    colorRow->addWidget(d->outlineColor);
    colorBlock->addLayout(colorRow);
    body->addLayout(colorBlock);

    auto *numberBlock = new QVBoxLayout;
    // The panel layout was given side margins of 0, so the number selectors get theirs here.
    numberBlock->setContentsMargins(20, 0, 20, 0);
    numberBlock->setSpacing(16);
    numberBlock->addWidget(d->outlineSize);
    numberBlock->addWidget(d->opacity);
    body->addLayout(numberBlock);

    body->addLayout(delimitedBlock({d->shadow}));

    body->addWidget(d->zIndex);
    layout->addLayout(body);
    layout->addStretch();

    retranslate();
    // Comes last because setValues reads the controls to fill in keys the loaded values lack, and
    // then shows the result in them. By now the combo items and alignment buttons that those
    // values select are in place.
    storedValues() = loadSettings(textSettingsKey, defaultValues());
    setValues(storedValues());
}

TextObjectSettings::~TextObjectSettings()
{
    // An outline size and a shadow last until the program ends, not into the next run.
    storedValues().insert(textKey("Shadow"), 0);
    storedValues().insert(textKey("OutlineSize"), 0);
    // The two resets above must come first to be part of what is saved. They change only the kept
    // values, not the controls.
    saveSettings(textSettingsKey, defaultValues(), &SettingsProvider::setTextObjectSettings);
}

void TextObjectSettings::setValues(const Properties &values)
{
    Properties &kept = storedValues();
    // In the constructor values is storedValues() itself, so this assigns the map to itself and
    // changes nothing. Do not read values below this line: the inserts that follow go into kept
    // and would show up in values too in that case.
    kept = values;
    // Adds a key only where it is missing. Given nothing but Size 24, the kept style has 24 as its
    // size and takes the family, spacings, styles, colours, numbers and alignment from the
    // controls. Shadow is not completed, so without that key its selector stays as it is.
    const auto complete = [&kept](QLatin1String name, const QVariant &shown) {
        if (!kept.contains(name))
            kept.insert(name, shown);
    };
    complete(textKey("TextFontFamily"), d->font->family());
    for (const auto &list : d->lists())
        complete(list.first, list.second->currentData());
    for (const auto &style : d->styleButtons())
        complete(style.first, style.second->isChecked());
    for (const auto &color : d->colors())
        complete(color.first, color.second->color());
    for (const auto &number : d->numbers())
        complete(number.first, number.second->value());
    complete(textKey("TextAlign"), d->align->checkedData());
    // Shows the completed map rather than the argument, so the controls and the kept style agree
    // afterwards.
    applyValues(kept);
}

void TextObjectSettings::setObject(GraphicsObject *object)
{
    follow(object);
    // Unlike setValues, this does not write an object's values into the kept ones, so a later call
    // with null brings the style of the next text back. A key the object lacks leaves its control
    // showing the previous value.
    applyValues(object ? object->properties() : storedValues());
}

void TextObjectSettings::showObjectValue(QLatin1String key, const QVariant &value)
{
    applyValue(key, value);
}

void TextObjectSettings::applyValues(const Properties &values)
{
    // The order of the keys does not matter, since each one sets its own control. The family also
    // enables or disables bold and italic, but that leaves their checked state alone.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        applyValue(it.key(), it.value());
}

void TextObjectSettings::applyValue(QLatin1String key, const QVariant &value)
{
    if (key == QLatin1String("TextFontFamily")) {
        d->font->setFamilySilently(value.toString());
        // The family was set silently, so the bold and italic buttons are updated here and not
        // through the signals connected in the constructor.
        followFamily();
    } else if (key == QLatin1String("Shadow")) {
        d->shadow->setValue(value);
    } else if (key == QLatin1String("TextAlign")) {
        d->align->setCheckedDataSilently(value);
    } else {
        // Returning the void call ends the search at the first matching key. A key found in none
        // of the tables, such as ZIndex, falls through all four loops and is ignored.
        for (const auto &list : d->lists()) {
            if (key == list.first)
                return list.second->setCurrentDataSilently(value, QString());
        }
        for (const auto &style : d->styleButtons()) {
            // toBool also accepts a weight held as a number: 75 checks the bold button and 0
            // clears it.
            if (key == style.first)
                return style.second->setCheckedSilently(value.toBool());
        }
        for (const auto &color : d->colors()) {
            // A value that cannot be converted to a colour reaches the selector as an invalid
            // QColor.
            if (key == color.first)
                return color.second->setColor(value.value<QColor>());
        }
        for (const auto &number : d->numbers()) {
            if (key == number.first)
                return number.second->setValue(value);
        }
    }
}

// Bold and italic are offered only where the family has such faces.
void TextObjectSettings::followFamily()
{
    // Only the enabled state changes. A checked bold button stays checked under a family without a
    // bold face, so the setting is still there when the family changes back.
    d->bold->setEnabled(d->font->hasBold());
    d->italic->setEnabled(d->font->hasItalic());
}

void TextObjectSettings::retranslate()
{
    d->fontCaption->setText(QStringLiteral("Шрифт"));
    d->sizeCaption->setText(QStringLiteral("Размер"));
    d->lineSpacingCaption->setText(QStringLiteral("Межстрочный интервал"));
    d->letterSpacingCaption->setText(QStringLiteral("Межбуквенный интервал"));
    d->fillColor->setTitle(QStringLiteral("Цвет текста"));
    d->outlineColor->setTitle(QStringLiteral("Контур текста"));
    d->outlineSize->setTitle(QStringLiteral("Толщина контура"));
    d->opacity->setTitle(QStringLiteral("Непрозрачность текста"));
    d->zIndex->retranslate();
    d->shadow->retranslate();
    // Items are found by their data, not by position, so the selection and the order of the list
    // are not involved. The same holds for the spacings, where the doubles come from the very
    // lists that filled the combos and so match exactly.
    for (int size : d->fontSizes)
        d->size->setItemText(size, pointSizeText(size));
    for (double spacing : d->lineSpacings)
        d->lineSpacing->setItemText(spacing, spacingText(spacing));
    for (double spacing : d->letterSpacings)
        d->letterSpacing->setItemText(spacing, spacingText(spacing));
}
