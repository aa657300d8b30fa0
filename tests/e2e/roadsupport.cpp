/*
 * Drives the program's window for the road tests: finds buttons, sends mouse and key input,
 * answers dialogs, then waits on the event loop until the program has caught up. The application's
 * init() has to run before a ProgramWindow is built, since the window is looked up once, at
 * construction. openInEditor, openPictureByKey and backToTheWindow check with QVERIFY, which on
 * failure leaves just the helper, so a caller that must stop has to look at
 * QTest::currentTestFailed().
 */
#include "roadsupport.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/maintoolbar.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/coverlay.h"
#include "uilib/windows/ctitlebar.h"

#include "../src/widgettest.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QtTest>

namespace Road {

Application *app()
{
    return Application::instance();
}

Document *document()
{
    return app()->document();
}

// page is initialised from window, so the two members must stay declared in that order. Without a
// main window both are null, which has to be checked before currentPage() or title() is called.
ProgramWindow::ProgramWindow()
    : window(qobject_cast<MainWindow *>(CSystemTools::instance()->mainWindow()))
    , page(window ? window->editorPage() : nullptr)
{
}

QWidget *ProgramWindow::currentPage() const
{
    return window->pageStack()->currentWidget();
}

QString ProgramWindow::title() const
{
    return window->titleBar()->titleLabel()->text();
}

// The path is copied into the handler but asked is kept as a pointer, so the caller's bool must
// outlive the handler.
std::function<void(QFileDialog *)> pickFile(const QString &path, bool *asked)
{
    return [path, asked](QFileDialog *dialog) {
        *asked = true;
        WidgetTest::pickOrCancel(dialog, path);
    };
}

bool showProgram(QWidget *window)
{
    window->resize(1600, 900);
    return WidgetTest::showAndActivate(window);
}

void openInEditor(const ProgramWindow &program, const QString &path)
{
    app()->openFile(path);
    QVERIFY(document());
    QTRY_VERIFY(program.page->isVisible());
}

void backToTheWindow(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *dimming = window->findChild<COverlay *>();
    QTRY_VERIFY(!dimming || !dimming->isVisible());
}

void openPictureByKey(QWidget *page, QWidget *window, const QString &path, const CDialog::ExecAnswer &answer)
{
    bool asked = false;
    // Both answers are in place before the key is sent, since the dialogs may run inside that
    // key's handling. asked is declared first and so outlives the handler that writes to it.
    WhenFileDialogShown choose(pickFile(path, &asked));
    CDialog::setExecAnswer(answer);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(page, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(asked);
    CDialog::setExecAnswer(nullptr);
    QTRY_COMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(path));
    backToTheWindow(window);
}

CButton *toolButton(EditorPage *page, int shortcut)
{
    for (CButton *button : page->findChild<MainToolBar *>()->findChildren<CButton *>()) {
        // An absent property would read as 0 and match a shortcut of 0, hence the isValid() test.
        if (button->property("Shortcut").isValid() && button->property("Shortcut").toInt() == shortcut)
            return button;
    }
    return nullptr;
}

bool pickTool(EditorPage *page, int shortcut, Enums::Tool tool)
{
    CButton *button = toolButton(page, shortcut);
    if (!button || !button->isVisible())
        return false;
    WidgetTest::click(button);
    return QTest::qWaitFor([tool] { return document() && document()->tool() == tool; });
}

CButton *buttonNamed(QWidget *widget, const QString &name)
{
    for (CButton *button : widget->findChildren<CButton *>()) {
        if (button->toolTip() == name || button->text() == name)
            return button;
    }
    return nullptr;
}

QStringList texts(QWidget *widget)
{
    QStringList all;
    for (CWidgetText *label : widget->findChildren<CWidgetText *>())
        all << label->text();
    return all;
}

void dragInSteps(QWidget *widget, const QPoint &from, const QPoint &to, int steps)
{
    WidgetTest::moveTo(widget, from);
    WidgetTest::press(widget, from);
    // The last step lands exactly on to, so the release brings no jump. From x 0 to 100 in 8 steps
    // the moves go to 13, 25, 38 and so on, rounded.
    for (int i = 1; i <= steps; ++i)
        WidgetTest::sendMouse(widget, from + (to - from) * i / steps, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(widget, to);
}

void dragHandle(CSlider *bar, int from, int to, int step)
{
    WidgetTest::moveTo(bar, bar->positionFromValue(from));
    WidgetTest::press(bar, bar->positionFromValue(from));
    // step carries the direction: it must be non-zero, and negative for a drag to a lower value.
    // From 0 to 10 by 4 the pointer passes 4 and 8, and the release is at 10.
    for (int v = from + step; step > 0 ? v <= to : v >= to; v += step)
        WidgetTest::sendMouse(bar, bar->positionFromValue(v), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(bar, bar->positionFromValue(to));
}

bool greyEdges(const QImage &image)
{
    for (int x = 0; x < image.width(); x += 10) {
        for (int y : {2, image.height() - 3}) {
            const QColor c = image.pixelColor(x, y);
            // A pixel such as (120, 124, 119) passes, its differences being 4 and 5; a difference
            // of 7 fails.
            if (qAbs(c.red() - c.green()) > 6 || qAbs(c.green() - c.blue()) > 6)
                return false;
        }
    }
    return true;
}

double meanGray(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // About 200 samples along the shorter side: 900 x 600 gives a step of 3 and so 300 x 200
    // samples, while a shorter side below 400 gives a step of 1.
    const int step = qMax(1, qMin(rgb.width(), rgb.height()) / 200);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < rgb.height(); y += step) {
        for (int x = 0; x < rgb.width(); x += step) {
            sum += qGray(rgb.pixel(x, y));
            ++count;
        }
    }
    return count ? sum / count : 0;
}

bool screenshot(QWidget *window, const QString &name)
{
    const QString path = QStringLiteral(SCREENSHOT_DIR "/") + name;
    // Saving does not create folders, and name may itself hold a subfolder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return window->grab().save(path);
}

} // namespace Road
