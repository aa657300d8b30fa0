#pragma once

#include <QPoint>

#include "uilib/widgets/cbutton.h"

class CWindowMenu;

// A checkable button that owns a menu and opens it beside itself; it shows
// checked while the menu is open. Open mode 0: toggling opens and closes the
// menu; 1: entering the button opens it; 2: a sub-menu row, opened by its
// menu's delay timer.
class CButtonMenuItem : public CButton
{
    Q_OBJECT

public:
    CButtonMenuItem(int styleType, int openMode, Qt::Edge edge, Qt::Alignment alignment, QWidget *parent = nullptr,
                    bool deferStyle = false);
    ~CButtonMenuItem() override;

    // Called just before the menu is placed; may resize it, or stop it from opening.
    virtual void updateMenuGeometry(bool *proceed);
    // Called after the menu has been hidden and the button unchecked.
    virtual void menuHidden();

    CWindowMenu *menu() const;
    int openMode() const;
    // x: gap from the button away from the edge (negative overlaps); y: shift along it.
    void setMenuOffset(int x, int y);
    QPoint menuOffset() const;

    void showMenu();
    void hideMenu();
    void clearMenu();

    void applyStyle() override;

protected:
    bool event(QEvent *e) override;

private:
    struct Private;
    Private *d;
};
