/*
 * Holds the items of a combo in a list beside the menu's rows and keeps one value current. A row
 * that becomes checked leads to select, while code goes through setCurrentData; both record data,
 * row and text, show the text on the button and emit currentDataChanged. itemClicked is emitted by
 * select alone, so listeners can tell a row's choice from a value set by code.
 */
#include "uilib/widgets/ccombobase.h"

#include <QPointer>

#include "uilib/windows/cwindowmenu.h"

struct CComboBase::Private
{
    struct Item
    {
        QVariant data;
        // The menu holds the row, which can be deleted while this record stays, so the row is
        // tested before use.
        QPointer<CButton> row;
        QString text;
    };

    // May hold a value that no item has; currentRow is then null and the text comes from the
    // caller or the value itself.
    QVariant currentData;
    QPointer<CButton> currentRow;
    QString currentText;
    QList<Item> items;
    int rowStyleType = 19;
    int popupWidthMode = 1;
};

// Styles itself here and not in the base, because the test in CButtonMenuItem::applyStyle
// recognises a combo only once this constructor's body runs.
CComboBase::CComboBase(int styleType, QSizePolicy::Policy horizontalPolicy, int popupWidthMode, QWidget *parent,
                       bool deferStyle)
    : CButtonMenuItem(styleType, 0, Qt::BottomEdge, Qt::AlignLeft, parent, true), d(new Private)
{
    menu()->setStyleType(5);
    if (popupWidthMode != d->popupWidthMode) {
        d->popupWidthMode = popupWidthMode;
        updateGeometry();
    }
    setSizePolicy(horizontalPolicy, QSizePolicy::Fixed);
    if (!deferStyle)
        applyStyle();
}

CComboBase::~CComboBase()
{
    delete d;
}

CButton *CComboBase::addItem(const QVariant &data, const QString &text)
{
    return addItemWidget(menu()->addButton(d->rowStyleType, QString()), data, text);
}

// Takes any button as a row and adds it to the menu unless it is already inside. An empty text
// falls back to the value, so data 5 shows "5".
CButton *CComboBase::addItemWidget(CButton *row, const QVariant &data, const QString &text)
{
    if (!row)
        return nullptr;
    if (!menu()->isAncestorOf(row))
        menu()->addWidget(row);
    const QString itemText = text.isEmpty() ? data.toString() : text;
    row->setText(itemText);
    connect(row, &CButton::toggled, this, [this, row](bool checked) {
        if (checked)
            select(row);
    });
    d->items.append({data, row, itemText});
    // In this mode the combo's width hint includes the menu's, and a new row can widen the menu.
    if (d->popupWidthMode == 2)
        updateGeometry();
    return row;
}

void CComboBase::select(CButton *row)
{
    // The old row is unchecked here because nothing else makes the rows exclusive.
    if (d->currentRow && d->currentRow != row)
        d->currentRow->setCheckedSilently(false);
    for (const Private::Item &item : qAsConst(d->items)) {
        if (item.row == row) {
            d->currentData = item.data;
            d->currentRow = row;
            d->currentText = item.text;
            break;
        }
    }
    setText(d->currentText);
    emit currentDataChanged(d->currentData);
    emit itemClicked(d->currentData);
}

QVariant CComboBase::currentData() const
{
    return d->currentData;
}

QString CComboBase::currentText() const
{
    return d->currentText;
}

CButton *CComboBase::currentRow() const
{
    return d->currentRow;
}

void CComboBase::setCurrentData(const QVariant &data, const QString &text)
{
    // An equal value returns before the text is looked at; setItemText is the way to change the
    // text of the current value.
    if (data == d->currentData)
        return;
    if (d->currentRow)
        d->currentRow->setCheckedSilently(false);
    d->currentRow = nullptr;
    bool matched = false;
    for (const Private::Item &item : qAsConst(d->items)) {
        if (item.data != data)
            continue;
        matched = true;
        d->currentData = item.data;
        d->currentRow = item.row;
        d->currentText = item.text;
        if (item.row)
            item.row->setCheckedSilently(true);
    }
    // An unknown value is accepted as it is: 7 without a text shows "7", and no row is checked.
    if (!matched) {
        d->currentData = data;
        d->currentText = text.isEmpty() ? data.toString() : text;
    }
    setText(d->currentText);
    emit currentDataChanged(d->currentData);
}

void CComboBase::setCurrentDataSilently(const QVariant &data, const QString &text)
{
    // Blocks the signals of the combo alone; the rows are separate objects and still change.
    const QSignalBlocker blocker(this);
    setCurrentData(data, text);
}

void CComboBase::setItemText(const QVariant &data, const QString &text)
{
    for (Private::Item &item : d->items) {
        if (item.data == data) {
            item.text = text;
            if (item.row)
                item.row->setText(text);
            break;
        }
    }
    // Compared with the current value itself, so the shown text also changes when that value has
    // no item.
    if (d->currentData == data) {
        d->currentText = text;
        setText(text);
    }
}

void CComboBase::updateMenuGeometry(bool *)
{
    const QMargins m = margins();
    // Margins lie outside the visible box: a combo 120 wide with 4 on each side gives the menu
    // 112.
    const int width = this->width() - m.left() - m.right();
    if (d->popupWidthMode == 1)
        menu()->contentWidget()->setMinimumWidth(width);
    else if (d->popupWidthMode == 2)
        menu()->contentWidget()->setFixedWidth(width);
    menu()->ensureItemVisible(d->currentRow);
}

QSize CComboBase::sizeHint() const
{
    QSize hint = CButton::sizeHint();
    if (d->popupWidthMode == 2) {
        const QMargins m = margins();
        // With margins of 4 and 4, a button hint of 80 and a menu of 130, the result is 138, which
        // leaves the menu its 130 once updateMenuGeometry takes the margins off.
        hint.setWidth(m.left() + m.right() + qMax(hint.width(), menu()->sizeHint().width()));
    }
    return hint;
}
