/*
 * Runs the application's single list of font families, shared by the combos. The first
 * createInstance call builds it and fills one row per family, giving rows their own fonts while a
 * time budget lasts. showFor ties the list to one combo, marks its family and places the list
 * beside it; choosing a row passes the family to that combo and hides the list. onHided then
 * clears the search, unchecks the combo and releases it. Typed text reaches the rows through a
 * short timer and applyFilter.
 */
#include "toolpanels/fontpicker/globalfamiliesmenu.h"

#include "app/splash/splashprogressbar.h"
#include "toolpanels/fontpicker/fontscombo.h"

#include "uilib/helpers/recthelpers.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cscrollarea.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QPointer>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace {

// Becomes null if the menu is destroyed, so instance() never returns a dangling pointer and
// createInstance can build a new one.
QPointer<GlobalFamiliesMenu> theMenu;

constexpr int SearchDelayMs = 150;
constexpr int SampleGraphemes = 8;
constexpr int MaxListHeight = 600;

// The first few user-perceived characters of the text.
QString leadingGraphemes(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        // Returns -1 past the end, so a shorter text comes back whole. A letter with a combining
        // accent is one step of two code units, and cutting there keeps the accent.
        const int next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace

class GlobalFamiliesMenu::Private
{
public:
    FamilyTable families;
    // In the same order as the rows: applyFilter matches the two by index, so they must be filled
    // together.
    QStringList names;
    CButtonGroup *rows = nullptr;
    CLinEdit *search = nullptr;
    QTimer searchTimer;
    // The latest text in the search field; filter is the text the rows were last matched against.
    QString typed;
    QString filter;
    // The combo the list is open for, null again after closing or if the combo is destroyed.
    QPointer<FontsCombo> combo;
    QPointer<QWidget> previousFocus;
};

GlobalFamiliesMenu *GlobalFamiliesMenu::createInstance(QWidget *parent, int menuStyleType, int rowStyleType,
                                                       int searchStyleType, const FamilySource &source,
                                                       int fontBudgetMs)
{
    // Only the call that creates the menu uses its arguments; later calls return the existing
    // menu, and their source is not asked.
    if (!theMenu) {
        theMenu = new GlobalFamiliesMenu(parent, menuStyleType, rowStyleType, searchStyleType);
        theMenu->populate(source ? source() : FamilyTable(), fontBudgetMs);
    }
    return theMenu;
}

GlobalFamiliesMenu *GlobalFamiliesMenu::instance()
{
    return theMenu;
}

void GlobalFamiliesMenu::setSearchPlaceholder(const QString &text)
{
    if (theMenu)
        theMenu->d->search->setPlaceholderText(text);
}

GlobalFamiliesMenu::GlobalFamiliesMenu(QWidget *parent, int menuStyleType, int rowStyleType, int searchStyleType)
    : CWindowMenu(menuStyleType, Qt::Vertical, parent, Custom_D2D_Compatible)
    , d(new Private)
{
    setCloseOnClick(false);
    enableScrolling(Qt::Vertical, 39);
    contentWidget()->setMaximumHeight(MaxListHeight);
    d->rows = new CButtonGroup(rowStyleType, this);
    // Created without a parent; populate inserts it into the content layout, which gives it one.
    d->search = new CLinEdit(searchStyleType);
    d->search->setMaxLength(255);
    d->searchTimer.setSingleShot(true);
    d->searchTimer.setInterval(SearchDelayMs);

    connect(d->search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == d->typed)
            return;
        d->typed = text;
        // Starting a running timer restarts it, so quick typing filters once, 150 ms after the
        // last change.
        d->searchTimer.start();
    });
    connect(&d->searchTimer, &QTimer::timeout, this, &GlobalFamiliesMenu::applyFilter);
    connect(d->rows, &CButtonGroup::toggled, this, [this](CButton *, const QVariant &family) {
        // The family is passed on before hiding, because onHided lets go of the combo.
        if (d->combo)
            d->combo->setFamily(family.toString());
        hideAnimated();
    });
    connect(this, &CWidgetBase::showed, this, &GlobalFamiliesMenu::onShowed);
    connect(this, &CWidgetBase::hided, this, &GlobalFamiliesMenu::onHided);
}

GlobalFamiliesMenu::~GlobalFamiliesMenu() = default;

void GlobalFamiliesMenu::populate(const FamilyTable &families, int fontBudgetMs)
{
    d->families = families;
    d->names = families.keys();

    QElapsedTimer budget;
    budget.start();
    bool budgetLeft = true;
    // Widened before multiplying: 3000 ms is 3,000,000,000 ns, more than a 32-bit int can hold.
    const qint64 budgetNs = qint64(fontBudgetMs) * 1000000;
    // QFontInfo gives the resolved pixel size even for a font set in points, where
    // QFont::pixelSize() returns -1.
    const int pixelSize = QFontInfo(font()).pixelSize();
    // The rows' minimum from the theme, before any font of their own.
    QSize themeMinimum;
    QList<CButton *> made;

    for (int i = 0; i < d->names.size(); ++i) {
        const QString &name = d->names.at(i);
        SplashProgressBar::keepAlive();
        // Hundreds of fonts fill Qt's caches: start them anew now and then.
        if (i % 10 == 0)
            QFont::cleanup();

        CButton *row = d->rows->addButton(name);
        row->setText(name);
        row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        if (i == 0)
            themeMinimum = row->minimumSize();
        addWidget(row);
        made << row;

        QFont familyFont(name);
        familyFont.setPixelSize(pixelSize);
        const FamilyInfo info = families.value(name);
        // These rows keep the theme's font for the name and are not subject to the budget. A
        // symbol family without a sample shows the start of its own name in its font.
        if (info.symbol || !info.sampleText.isEmpty()) {
            // The name stays readable; the sample shows the family.
            row->setSubText(leadingGraphemes(info.sampleText.isEmpty() ? name : info.sampleText, SampleGraphemes));
            row->setSubTextFont(familyFont);
        } else if (budgetLeft) {
            row->setFont(familyFont);
            // Measured after the font is set. The row never gets lower than the theme's minimum: a
            // hint of 18 against a theme height of 24 gives 24.
            QSize minimum = row->sizeHint();
            minimum.setHeight(qMax(minimum.height(), themeMinimum.height()));
            row->setMinimumSize(minimum.expandedTo(row->minimumSize()));
        }

        // Checked after each row and switched off once; later rows then skip their own font, and
        // the rows already made go back to the inherited font and the theme's minimum size.
        if (budgetLeft && budget.nsecsElapsed() > budgetNs) {
            // Too slow to give every row its own font: none gets one.
            budgetLeft = false;
            for (CButton *earlier : qAsConst(made)) {
                earlier->setMinimumSize(themeMinimum);
                earlier->setFont(QFont());
            }
        }
    }

    itemLayout()->addStretch();
    if (QWidget *list = scrollArea()->widget())
        list->adjustSize();
    if (auto *column = qobject_cast<QBoxLayout *>(contentWidget()->layout()))
        column->insertWidget(0, d->search);
}

void GlobalFamiliesMenu::applyFilter()
{
    // The text can be back where it was when the timer fires, for instance after typing a letter
    // and deleting it within the delay.
    if (d->typed == d->filter)
        return;
    d->filter = d->typed;
    QWidget *list = scrollArea()->widget();
    // Hidden while the rows change, so the list is not laid out and shown in between for each of
    // them.
    list->hide();
    const QList<QPointer<CButton>> rows = d->rows->buttons();
    for (int i = 0; i < rows.size() && i < d->names.size(); ++i) {
        if (rows.at(i))
            rows.at(i)->setVisible(d->filter.isEmpty() || d->names.at(i).contains(d->filter, Qt::CaseInsensitive));
    }
    list->show();
}

void GlobalFamiliesMenu::showFor(FontsCombo *combo)
{
    if (!combo)
        return;
    // The list can move straight from one combo to another; the old one must then stop being
    // exempt from closing it.
    if (d->combo && d->combo != combo)
        removeExcludedWidget(d->combo);
    // Read before combo is reassigned below; afterwards the comparison would always hold and the
    // new combo would not be excluded.
    const bool excluded = d->combo == combo;
    d->combo = combo;
    // A plain check would run the toggled handler, which hides the list that is about to open.
    d->rows->setCheckedDataSilently(combo->family());
    const QMargins margins = combo->margins();
    const QRect anchor = globalRect(combo).marginsRemoved(margins);
    // The height has to be settled before placing, since the position depends on it.
    fitHeightBeside(anchor);
    ensureItemVisible(d->rows->checkedButton());
    placeAtRect(anchor, Qt::BottomEdge, Qt::AlignLeft, true, QPoint(1, 0), 1);
    // A click on the combo reaches it (and closes the list) instead of only closing the list.
    if (!excluded)
        addExcludedWidget(combo);
}

void GlobalFamiliesMenu::fitHeightBeside(const QRect &anchor)
{
    // The list is at most 600 high, and lower where the screen has less room
    // below and above the combo: it is placed beside it, never over it.
    contentWidget()->setMaximumHeight(MaxListHeight);
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // For a screen area from 0 to 1039 and a combo from 700 to 729 there are 310 below and 700
    // above, so the room is 699. A list that wants 720 is 21 over, and its content is limited to
    // 579.
    const int room = qMax(area.bottom() - anchor.bottom(), anchor.top() - area.top()) - 1;
    const int over = preferredSize(this).height() - room;
    if (over > 0)
        contentWidget()->setMaximumHeight(qMax(0, MaxListHeight - over));
}

void GlobalFamiliesMenu::onShowed()
{
    if (!isActiveWindow()) {
        // Focus is remembered only when it has to be taken from another window; onHided gives it
        // back.
        d->previousFocus = QApplication::focusWidget();
        activateWindow();
    }
    d->search->setFocus();
}

void GlobalFamiliesMenu::onHided()
{
    if (d->previousFocus) {
        d->previousFocus->setFocus();
        d->previousFocus = nullptr;
    }
    // Clearing a search text starts the timer again, so all rows are visible once it has fired.
    d->search->clear();
    QFont::cleanup();
    if (FontsCombo *combo = d->combo) {
        removeExcludedWidget(combo);
        // Silent because toggled(false) would ask this menu to hide once more.
        combo->setCheckedSilently(false);
        const QVariant checked = d->rows->checkedData();
        // Usually repeats the family already set, which the combo ignores, as it does the empty
        // string that results when no row is checked.
        combo->setFamily(checked.toString());
        d->combo = nullptr;
    }
}

bool GlobalFamiliesMenu::hasBold(const QString &family) const
{
    // value() gives a default entry for an unknown family without adding it to the table.
    return d->families.value(family).hasBold;
}

bool GlobalFamiliesMenu::hasItalic(const QString &family) const
{
    return d->families.value(family).hasItalic;
}
