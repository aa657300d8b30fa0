#pragma once

// The colour pop-up is a window of its own, not a child of the row that
// opens it: tests look for it among the top-level windows.

#include "widgettest.h"

#include "dialogs/color/colordialog.h"

#include <QApplication>
#include <QtTest>

namespace WidgetTest {

inline ColorDialog *shownColorDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<ColorDialog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A click on a colour row's button opens the pop-up, which slides in from the
// right to rest 4 pixels left of the side bar, its middle 32 pixels above the
// side bar's.
inline void openColorDialogBeside(QWidget *button, QWidget *sideBar)
{
    click(button);
    QTRY_VERIFY(shownColorDialog());
    ColorDialog *dialog = shownColorDialog();
    const QRect bar(sideBar->mapToGlobal(QPoint(0, 0)), sideBar->size());
    QTRY_COMPARE(dialog->geometry().right() + 1, bar.left() - 4);
    QVERIFY(qAbs(dialog->geometry().center().y() - (bar.center().y() - 32)) <= 1);
}

} // namespace WidgetTest
