#pragma once

#include "uilib/windows/cwindowpopup.h"

class CButton;
class CButtonMenuItem;
class CScrollArea;
class QBoxLayout;

// The library's menu: a pop-up holding a column (or row) of item widgets,
// usually buttons, some of which open sub-menus after the cursor has rested
// on them for the theme's delay. A click on a row closes the whole chain.
class CWindowMenu : public CWindowPopup
{
    Q_OBJECT

public:
    CWindowMenu(int styleType, Qt::Orientation orientation, QWidget *parent = nullptr,
                ShadowType shadowType = Default, bool deferStyle = false);
    // Style type 3.
    explicit CWindowMenu(Qt::Orientation orientation, QWidget *parent = nullptr, ShadowType shadowType = Default,
                         bool deferStyle = false);
    ~CWindowMenu() override;

    void addWidget(QWidget *widget);
    CButton *addButton(int styleType, const QString &iconPath = QString());
    CButtonMenuItem *addSubMenu(int styleType, Qt::Edge edge, Qt::Alignment alignment);
    QBoxLayout *itemLayout() const;

    void setCloseOnClick(bool close);
    bool closeOnClick() const;
    void setSubMenuDelay(int ms);
    int subMenuDelay() const;

    // Puts the rows into a scroll area, once.
    void enableScrolling(Qt::Orientations orientations, int scrollAreaStyleType);
    CScrollArea *scrollArea() const;
    // Now, or when the menu is next shown.
    void ensureItemVisible(QWidget *row);

    void applyStyle() override;

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    class Private;
    Private *d;
};
