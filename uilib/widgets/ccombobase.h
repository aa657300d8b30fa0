#pragma once

#include <QVariant>

#include "uilib/widgets/cbuttonmenuitem.h"

// A combo box: its menu holds one checkable row per item, each keyed by a
// value; choosing a row makes it the current item and shows its text.
// Popup width mode 0: the menu is free; 1: at least as wide as the combo's
// box; 2: exactly as wide, and the combo at least as wide as the menu.
class CComboBase : public CButtonMenuItem
{
    Q_OBJECT

public:
    CComboBase(int styleType, QSizePolicy::Policy horizontalPolicy, int popupWidthMode, QWidget *parent = nullptr,
               bool deferStyle = false);
    ~CComboBase() override;

    CButton *addItem(const QVariant &data, const QString &text = QString());
    CButton *addItemWidget(CButton *row, const QVariant &data, const QString &text = QString());

    QVariant currentData() const;
    QString currentText() const;
    CButton *currentRow() const;
    void setCurrentData(const QVariant &data, const QString &text = QString());
    void setCurrentDataSilently(const QVariant &data, const QString &text = QString());
    void setItemText(const QVariant &data, const QString &text);

    void updateMenuGeometry(bool *proceed) override;
    QSize sizeHint() const override;

signals:
    void currentDataChanged(QVariant data);
    void itemClicked(QVariant data);

private:
    void select(CButton *row);

    struct Private;
    Private *d;
};
