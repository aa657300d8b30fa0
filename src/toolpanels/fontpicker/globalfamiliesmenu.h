#pragma once

#include "toolpanels/fontpicker/fontfamilies.h"

#include "uilib/windows/cwindowmenu.h"

#include <QScopedPointer>

#include <functional>

class FontsCombo;

// The one drop-down list of the installed font families, each row in its
// own font, with a search line that filters the rows shortly after typing.
// It is filled once, when it is made.
class GlobalFamiliesMenu : public CWindowMenu
{
    Q_OBJECT

public:
    using FamilySource = std::function<FamilyTable()>;

    // Makes the menu unless it exists. Rows get their family's font until
    // fontBudgetMs have passed, the rest and those before keep the default.
    static GlobalFamiliesMenu *createInstance(QWidget *parent, int menuStyleType, int rowStyleType,
                                              int searchStyleType, const FamilySource &source = buildFontFamilies,
                                              int fontBudgetMs = 2000);
    static GlobalFamiliesMenu *instance();
    static void setSearchPlaceholder(const QString &text);

    ~GlobalFamiliesMenu() override;

    // Opens under the combo with its family checked.
    void showFor(FontsCombo *combo);

    bool hasBold(const QString &family) const;
    bool hasItalic(const QString &family) const;

private:
    GlobalFamiliesMenu(QWidget *parent, int menuStyleType, int rowStyleType, int searchStyleType);

    void populate(const FamilyTable &families, int fontBudgetMs);
    void applyFilter();
    // Lowers the list's height to the room beside the anchor on its screen.
    void fitHeightBeside(const QRect &anchor);
    void onShowed();
    void onHided();

    class Private;
    QScopedPointer<Private> d;
};
