/*
 * Lays out the selection controls in one column: automatic selection, brush box, lasso box and the
 * continue button. Two local helpers give the blocks their margins and build the add/remove rows
 * that both boxes share. Continue is the one control connected here, and its click is passed on as
 * next(), which the owner uses to change the step. The constructor leaves the captions empty, so
 * the owner must call retranslate() once the page exists.
 */
#include "toolpanels/background/backgroundpage1.h"

#include "toolpanels/selectors/intselector.h"
#include "toolpanels/widgets/expandablebox.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The layout comes back without a parent; the caller has to add it to another layout or to a box.
// Top and bottom margins are zero because the enclosing column supplies the vertical gaps.
QVBoxLayout *backgroundBlock(int sideMargin, int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Add and remove, add checked, in a row of their own.
QHBoxLayout *addRemoveRow(CButtonGroup *group, const QString &addIcon, const QString &removeIcon)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(4);
    row->addWidget(group->addButton(0, addIcon));
    row->addWidget(group->addButton(1, removeIcon));
    // Runs after both buttons exist, since it finds the add button by its data, 0. The remove
    // button carries 1.
    group->setCheckedData(0);
    return row;
}

} // namespace

// Holds the widgets that are needed after construction, for their captions or for the accessor.
// The button groups, the eraser and the delimiters get the page as parent and are not referred to
// again.
class BackgroundPage1::Private
{
public:
    CButton *autoSelectButton = nullptr;
    ExpandableBox *brushBox = nullptr;
    IntSelector *brushSize = nullptr;
    IntSelector *edgeSmoothing = nullptr;
    ExpandableBox *lassoBox = nullptr;
    CButton *resetButton = nullptr;
    CButton *continueButton = nullptr;
};

BackgroundPage1::BackgroundPage1(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    d->autoSelectButton = new CButton(1012, QStringLiteral(":/svg/maintools/bg_change.svg"), this);
    QVBoxLayout *autoBlock = backgroundBlock(24, 4);
    autoBlock->addWidget(d->autoSelectButton);
    layout->addLayout(autoBlock);

    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    d->brushBox = new ExpandableBox(this);
    d->brushBox->setIcon(QStringLiteral(":/svg/brush/brush.svg"));
    d->brushBox->setContentsMargins(QMargins(0, 16, 0, 16));
    // Brush and lasso each have a group of their own, so the add/remove choice in one box leaves
    // the other unchanged.
    auto *brushGroup = new CButtonGroup(1045, this);
    QHBoxLayout *brushRow = addRemoveRow(brushGroup, QStringLiteral(":/svg/brush/add_brush.svg"),
                                         QStringLiteral(":/svg/brush/del_brush.svg"));
    // Stands in the same row but outside the group, so clicking it does not change whether add or
    // remove is checked.
    brushRow->addWidget(new CButton(1029, QStringLiteral(":/svg/brush/eraser.svg"), this));
    d->brushBox->addLayout(brushRow);
    d->brushSize = new IntSelector(this);
    d->edgeSmoothing = new IntSelector(this);
    d->edgeSmoothing->setMode(IntSelector::Percent);
    QVBoxLayout *brushSelectors = backgroundBlock(12, 16);
    brushSelectors->addWidget(d->brushSize);
    brushSelectors->addWidget(d->edgeSmoothing);
    d->brushBox->addLayout(brushSelectors);

    d->lassoBox = new ExpandableBox(this);
    d->lassoBox->setIcon(QStringLiteral(":/svg/lasso/lasso.svg"));
    d->lassoBox->setContentsMargins(QMargins(0, 16, 0, 16));
    auto *lassoGroup = new CButtonGroup(1045, this);
    d->lassoBox->addLayout(addRemoveRow(lassoGroup, QStringLiteral(":/svg/lasso/add_lasso.svg"),
                                        QStringLiteral(":/svg/lasso/del_lasso.svg")));
    d->resetButton = new CButton(1012, QStringLiteral(":/svg/reset.svg"), this);
    QVBoxLayout *resetBlock = backgroundBlock(16, 4);
    resetBlock->addWidget(d->resetButton);
    d->lassoBox->addLayout(resetBlock);

    // A negative spacing makes a nested QBoxLayout take the spacing of its parent layout. Once
    // added to the page's column, the two boxes are 16 apart, like the other blocks.
    QVBoxLayout *boxes = backgroundBlock(24, -1);
    boxes->addWidget(d->brushBox);
    boxes->addWidget(d->lassoBox);
    layout->addLayout(boxes);

    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    d->continueButton = new CButton(11, this);
    QVBoxLayout *continueBlock = backgroundBlock(24, 4);
    continueBlock->addWidget(d->continueButton);
    layout->addLayout(continueBlock);
    // Takes up the spare height, so the blocks stay together at the top of a tall panel.
    layout->addStretch();

    connect(d->continueButton, &CButton::clicked, this, &BackgroundPage1::next);
}

BackgroundPage1::~BackgroundPage1() = default;

void BackgroundPage1::retranslate()
{
    d->autoSelectButton->setText(QStringLiteral("Автовыделение"));
    d->brushBox->setTitle(QStringLiteral("Кисть"));
    d->brushSize->setTitle(QStringLiteral("Размер кисти"));
    d->edgeSmoothing->setTitle(QStringLiteral("Сглаживание границ"));
    d->lassoBox->setTitle(QStringLiteral("Лассо"));
    d->resetButton->setText(QStringLiteral("Сбросить выделение"));
    d->continueButton->setText(QStringLiteral("Продолжить"));
}

CButton *BackgroundPage1::continueButton() const
{
    return d->continueButton;
}
