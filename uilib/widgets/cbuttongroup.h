#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class CButton;
class CTabsButtons;

// Makes registered buttons behave like radio buttons and names each by a
// user data value. The group owns no buttons and holds them weakly.
class CButtonGroup : public QObject
{
    Q_OBJECT

public:
    explicit CButtonGroup(int styleType, QObject *parent = nullptr);
    ~CButtonGroup() override;

    // Registering a button again keeps its first user data.
    CButton *registerButton(CButton *button, const QVariant &userData);
    // A new button of the group's style type; the caller places it.
    CButton *addButton(const QVariant &userData, const QString &iconPath = QString());

    QList<QPointer<CButton>> buttons() const;
    CButton *buttonByData(const QVariant &data) const;
    CButton *checkedButton() const;
    QVariant checkedData() const;

    bool setCheckedData(const QVariant &data);
    bool setCheckedDataSilently(const QVariant &data);
    void uncheckAllSilently();
    void setAllowNoneChecked(bool allow);

    // The bar then follows the checked button; it is moved there at once.
    void setSelectionBar(CTabsButtons *bar);

    // Called by the buttons when their checked state changed.
    void onButtonToggled(CButton *button, bool checked, bool silent);

signals:
    void toggled(CButton *button, QVariant userData);

private:
    void checkOnly(CButton *target);

    class Private;
    Private *d;
};
