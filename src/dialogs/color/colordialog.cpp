/*
 * Edits one colour through several inputs that stay in step. Each input turns its change into a
 * whole colour and hands it to select(), which has setColor() store it and refresh all inputs,
 * then emits colorSelected. The refresh uses silent setters; with ordinary ones each input would
 * answer with a select() of its own, and rounding between HSV and RGB could shift the colour.
 * showEvent() keeps a copy of the colour, which Escape selects again before closing.
 */
#include "dialogs/color/colordialog.h"

#include "dialogs/color/colorbutton.h"
#include "dialogs/color/colorpickerhsv.h"
#include "dialogs/color/colorslider.h"
#include "dialogs/color/hexspinbox.h"

#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cspinbox.h"
#include "uilib/widgets/cwidgetbase.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>

namespace {

constexpr int PaletteColumns = 7;
// Must equal Inset in colorpickerhsv.cpp, or the square no longer lines up with the other rows.
constexpr int PickerInset = 9;

} // namespace

class ColorDialog::Private
{
public:
    // The index in this list is also the data of the matching button in the group, so order and
    // size tie the two together.
    QList<QColor> palette = ColorDialog::paletteColors();
    CButtonGroup *group = nullptr;
    QColor color = Qt::transparent;
    // Set on each show; a colour meant to be the one Escape returns to has to be set before that.
    QColor restoreColor;
    CWidgetText *customLabel = nullptr;
    ColorPickerHSV *picker = nullptr;
    ColorSlider *hueSlider = nullptr;
    HexSpinBox *hex = nullptr;
    CSpinBox *red = nullptr;
    CSpinBox *green = nullptr;
    CSpinBox *blue = nullptr;
};

QList<QColor> ColorDialog::paletteColors()
{
    // All entries are RGB and, but for the first, opaque. setColor() finds a colour here by
    // equality, which also compares the specification and alpha.
    return {QColor(Qt::transparent), QColor(0xff0000), QColor(0xff6b00), QColor(0xffe500), QColor(0x00dc09),
            QColor(0x00ffc2), QColor(Qt::white), QColor(0x1bc8ff), QColor(0x0066ff), QColor(0x0500ff),
            QColor(0x9e00ff), QColor(0xff00f5), QColor(0xff006b), QColor(Qt::black)};
}

ColorDialog::ColorDialog(QWidget *parent)
    : CWindowPopup(1003, 0x50, parent)
    , d(new Private)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QWidget *content = contentWidget();
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(0);

    d->group = new CButtonGroup(1035, this);
    // A colour outside the palette leaves no button checked.
    d->group->setAllowNoneChecked(true);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(16, 0, 16, 16);
    grid->setSpacing(4);
    for (int i = 0; i < d->palette.size(); ++i) {
        auto *button = new ColorButton(1035, content);
        button->setColor(d->palette.at(i));
        d->group->registerButton(button, i);
        // Fourteen colours fill two rows: index 9 goes to row 9 / 7 = 1, column 9 % 7 = 2.
        grid->addWidget(button, i / PaletteColumns, i % PaletteColumns);
    }
    layout->addLayout(grid);
    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, content));

    auto *labelBox = new QVBoxLayout;
    labelBox->setContentsMargins(16, 16, 16, 0);
    labelBox->setSpacing(16);
    d->customLabel = new CWidgetText(1078, content);
    labelBox->addWidget(d->customLabel);
    layout->addLayout(labelBox);

    // The picker's square, not its edge, lines up with the 16-pixel margins.
    auto *pickerBox = new QVBoxLayout;
    // With an inset of 9 the side and top margins are 16 - 9 = 7; at the bottom 8 - 9 would be
    // negative, so it becomes 0.
    pickerBox->setContentsMargins(16 - PickerInset, 16 - PickerInset, 16 - PickerInset, qMax(0, 8 - PickerInset));
    pickerBox->setSpacing(8);
    d->picker = new ColorPickerHSV(content);
    pickerBox->addWidget(d->picker);
    layout->addLayout(pickerBox);

    auto *sliderBox = new QVBoxLayout;
    sliderBox->setContentsMargins(16, 0, 16, 0);
    d->hueSlider = new ColorSlider(content);
    sliderBox->addWidget(d->hueSlider);
    layout->addLayout(sliderBox);

    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(16, 16, 16, 4);
    inputRow->setSpacing(24);
    auto *hexBox = new QVBoxLayout;
    hexBox->setContentsMargins(0, 0, 0, 0);
    hexBox->setSpacing(4);
    d->hex = new HexSpinBox(1064, content);
    hexBox->addWidget(d->hex);
    auto *hexLabel = new CWidgetText(1078, content);
    hexLabel->setText(QStringLiteral(" Hex"));
    hexBox->addWidget(hexLabel);
    inputRow->addLayout(hexBox);
    auto *rgbGrid = new QGridLayout;
    rgbGrid->setContentsMargins(0, 0, 0, 0);
    rgbGrid->setHorizontalSpacing(12);
    rgbGrid->setVerticalSpacing(4);
    // Ties each box's member pointer to its label and to the QColor setter for its component, so
    // that one loop builds all three.
    const struct { CSpinBox **box; const char *label; void (QColor::*set)(int); } components[] = {
        {&d->red, " R", &QColor::setRed}, {&d->green, " G", &QColor::setGreen}, {&d->blue, " B", &QColor::setBlue}};
    for (int i = 0; i < 3; ++i) {
        CSpinBox *box = new CSpinBox(1064, content);
        // The range is set before the signal is connected: a select() at this point would reach
        // boxes that do not exist yet.
        box->setRange(0, 255);
        *components[i].box = box;
        rgbGrid->addWidget(box, 0, i);
        auto *label = new CWidgetText(1078, content);
        label->setText(QLatin1String(components[i].label));
        rgbGrid->addWidget(label, 1, i);
        // A component keeps the colour's alpha.
        const auto set = components[i].set;
        // The setter is captured by value because the table is gone once the constructor returns.
        // The other components come from d->color, not from their boxes.
        connect(box, &CSpinBox::intValueChanged, this, [this, set](int v) {
            QColor c = d->color;
            (c.*set)(v);
            select(c);
        });
    }
    inputRow->addLayout(rgbGrid);
    layout->addLayout(inputRow);
    layout->addStretch();

    // Invalid data means that no palette entry stands behind the change, so the current colour
    // stays.
    connect(d->group, &CButtonGroup::toggled, this, [this](CButton *, const QVariant &data) {
        if (data.isValid())
            select(d->palette.value(data.toInt()));
    });
    connect(d->picker, &ColorPickerHSV::colorSelected, this, &ColorDialog::select);
    // Keeps saturation and value and replaces the hue: pure red with the slider at 120 becomes
    // 0x00ff00. The result is opaque, and toRgb() lets it match a palette entry.
    connect(d->hueSlider, &QAbstractSlider::valueChanged, this, [this](int h) {
        select(QColor::fromHsv(h, d->color.hsvSaturation(), d->color.value(), 255).toRgb());
    });
    // NoColor is -1, which as a QRgb would read as white. Any other value gives an opaque colour.
    connect(d->hex, &CSpinBox::intValueChanged, this, [this](int v) {
        if (v != HexSpinBox::NoColor)
            select(QColor(QRgb(v)));
    });

    // A key press goes to the focused widget first, so the boxes are filtered as well; otherwise
    // Tab, Escape and Enter would act differently while one is being edited.
    installEventFilter(this);
    for (QWidget *box : {static_cast<QWidget *>(d->hex), static_cast<QWidget *>(d->red),
                         static_cast<QWidget *>(d->green), static_cast<QWidget *>(d->blue)})
        box->installEventFilter(this);

    setColor(d->color);
    emit colorSelected(d->color);
}

ColorDialog::~ColorDialog() = default;

void ColorDialog::setColor(const QColor &color)
{
    // The same red held as HSV would not be found here, hence the toRgb() calls where colours are
    // made from a hue.
    const int index = d->palette.indexOf(color);
    if (index >= 0)
        d->group->setCheckedDataSilently(index);
    else
        d->group->uncheckAllSilently();
    d->color = color;
    // No colour, or the palette's transparent one, has no code to show.
    const bool none = !color.isValid() || color == QColor(Qt::transparent);
    // name() gives "#rrggbb", so 0x1bc8ff yields "1bc8ff" and the value 1820927. Alpha is not part
    // of it.
    setSpinBoxValueSilently(d->hex, none ? HexSpinBox::NoColor : color.name().right(6).toInt(nullptr, 16));
    setSpinBoxValueSilently(d->red, color.red());
    setSpinBoxValueSilently(d->green, color.green());
    setSpinBoxValueSilently(d->blue, color.blue());
    // An achromatic colour's hue -1 leaves the slider at its minimum.
    setSliderValueSilently(d->hueSlider, color.hue());
    // The picker clamps the hue -1 of a grey to 0, so its square turns red.
    d->picker->setHsvSilently(color.hue(), color.hsvSaturation(), color.value());
}

QColor ColorDialog::color() const
{
    return d->color;
}

void ColorDialog::select(const QColor &color)
{
    // The colour is stored before the signal goes out, so a slot that calls color() reads the new
    // one.
    setColor(color);
    emit colorSelected(d->color);
}

void ColorDialog::updateTexts()
{
    CWindowPopup::updateTexts();
    setTitle(QStringLiteral("Задайте цвет"));
    d->customLabel->setText(QStringLiteral("Свой цвет"));
}

void ColorDialog::retranslate()
{
    updateTexts();
}

bool ColorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return CWindowPopup::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Tab: {
        // Tab walks the palette, never the focus.
        const QVariant checked = d->group->checkedData();
        // Wraps around at the end: from index 13, (13 + 1) % 14 = 0. With nothing checked it
        // starts at 0, the transparent entry.
        const int next = checked.isValid() ? (checked.toInt() + 1) % d->palette.size() : 0;
        select(d->palette.at(next));
        return true;
    }
    case Qt::Key_Escape:
        // Goes through select() so that whoever followed the changes live is told the old colour
        // too.
        select(d->restoreColor);
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Nothing to report here, since each change went out when it was made.
        close();
        return true;
    default:
        return CWindowPopup::eventFilter(watched, event);
    }
}

void ColorDialog::showEvent(QShowEvent *event)
{
    setFocus();
    d->restoreColor = d->color;
    CWindowPopup::showEvent(event);
}
