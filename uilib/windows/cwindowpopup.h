#pragma once

#include "uilib/windows/cwindow.h"

// A frameless pop-up that closes when the user presses outside it, except on
// excluded widgets (typically its opener), which receive such presses and
// the moves and release that follow them as if the pop-up were not there.
class CWindowPopup : public CWindow
{
    Q_OBJECT

public:
    CWindowPopup(int styleType, int options = 0, QWidget *parent = nullptr, ShadowType shadowType = Default,
                 bool deferStyle = false);
    ~CWindowPopup() override;

    // Duplicates are kept; each removal takes one.
    void addExcludedWidget(QWidget *widget);
    void removeExcludedWidget(QWidget *widget);

    static void closeAllPopups();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    class Private;
    Private *d;
};
