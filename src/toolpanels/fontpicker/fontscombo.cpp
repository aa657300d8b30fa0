/*
 * Keeps the chosen family and its bold and italic flags, and opens or closes the shared families
 * menu as the button is checked or unchecked. The menu answers through setFamily when a row is
 * chosen.
 */
#include "toolpanels/fontpicker/fontscombo.h"

#include "toolpanels/fontpicker/globalfamiliesmenu.h"

class FontsCombo::Private
{
public:
    QString family;
    bool hasBold = false;
    bool hasItalic = false;
};

FontsCombo::FontsCombo(int styleType, QWidget *parent)
    : CButton(styleType, parent)
    , d(new Private)
{
    setCheckable(true);
    // The width hint is ignored, so a long family name does not widen the button.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(this, &CButton::toggled, this, [this](bool checked) {
        GlobalFamiliesMenu *menu = GlobalFamiliesMenu::instance();
        if (!menu)
            return;
        if (checked)
            menu->showFor(this);
        else
            menu->hideAnimated();
    });
}

FontsCombo::~FontsCombo() = default;

void FontsCombo::setFamily(const QString &family)
{
    changeFamily(family, true);
}

void FontsCombo::setFamilySilently(const QString &family)
{
    changeFamily(family, false);
}

void FontsCombo::changeFamily(const QString &family, bool notify)
{
    // This also absorbs the menu's second call: it sets the family when a row is chosen and again
    // once it has closed.
    if (family.isEmpty() || family == d->family)
        return;
    d->family = family;
    setText(family);
    // Sent before the face flags are refreshed, so a slot of this signal still reads the previous
    // hasBold() and hasItalic().
    if (notify)
        emit familyChanged(family);
    GlobalFamiliesMenu *menu = GlobalFamiliesMenu::instance();
    // Without a menu there is no family table, and both flags read as false.
    const bool bold = menu && menu->hasBold(family);
    if (bold != d->hasBold) {
        d->hasBold = bold;
        if (notify)
            emit hasBoldChanged(bold);
    }
    const bool italic = menu && menu->hasItalic(family);
    if (italic != d->hasItalic) {
        d->hasItalic = italic;
        if (notify)
            emit hasItalicChanged(italic);
    }
}

QString FontsCombo::family() const
{
    return d->family;
}

bool FontsCombo::hasBold() const
{
    return d->hasBold;
}

bool FontsCombo::hasItalic() const
{
    return d->hasItalic;
}
