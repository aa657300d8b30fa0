#pragma once

// What the road tests share: the program's window as the application's
// start-up made it, its buttons found as a user finds them (by tool tip or
// text), and the file dialogs answered when they show.

#include "app/enums.h"
#include "uilib/windows/cdialog.h"

#include "../src/applicationtestmain.h"
#include "../src/filedialogshown.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class Application;
class CButton;
class CSlider;
class Document;
class EditorPage;
class MainWindow;
class QFileDialog;
class QImage;

// main() of a road test: the program's application object with a release's
// version, which the window title shows.
#define ROAD_TEST_MAIN(TestObject) \
    EDITOR_APPLICATION_TEST_MAIN_WHEN(TestObject, (app.setVersion(QStringLiteral("1.1.3")), true))

namespace Road {

Application *app();
Document *document();

// The program's main window, made by the application's start-up, and its
// editor page.
struct ProgramWindow
{
    ProgramWindow();

    QWidget *currentPage() const;
    QString title() const;

    QPointer<MainWindow> window;
    QPointer<EditorPage> page;
};

using WidgetTest::WhenFileDialogShown;

// What a user does in the file dialog: picks the file and accepts it; asked
// tells that the dialog showed.
std::function<void(QFileDialog *)> pickFile(const QString &path, bool *asked);

// The program's window made 1600 x 900 and shown, the active window; true
// once it is.
bool showProgram(QWidget *window);

// Opens the picture as a picture given to the program opens, and waits for
// the editor to show it.
void openInEditor(const ProgramWindow &program, const QString &path);

// No window manager gives the activation back after a dialog; the dimming
// that covered the window fades away and takes the clicks until it has.
void backToTheWindow(QWidget *window);

// Opens a picture by Ctrl+O as a user does, the file picked in the file
// dialog; a question before it is answered by answer.
void openPictureByKey(QWidget *page, QWidget *window, const QString &path,
                      const CDialog::ExecAnswer &answer = [](CDialog *) { return 1; });

// The tool bar's button of a tool, by its hot key.
CButton *toolButton(EditorPage *page, int shortcut);
// Clicks the tool bar's button of a tool, by its hot key, as a user picks the
// tool; true once the document has that tool.
bool pickTool(EditorPage *page, int shortcut, Enums::Tool tool);
// A button under the widget whose tool tip or text is the given one.
CButton *buttonNamed(QWidget *widget, const QString &name);
// Every text label under the widget.
QStringList texts(QWidget *widget);

// The selector under the widget with a label of the caption; of several, the
// last found.
template<class Selector>
Selector *captioned(QWidget *widget, const QString &caption)
{
    Selector *found = nullptr;
    for (Selector *selector : widget->findChildren<Selector *>()) {
        if (texts(selector).contains(caption))
            found = selector;
    }
    return found;
}

// A drag as a hand makes it: a press, the pointer passing steps points on
// the way, and a release.
void dragInSteps(QWidget *widget, const QPoint &from, const QPoint &to, int steps);

// A user's drag of the slider's handle from one value to another, the
// pointer passing every step between.
void dragHandle(CSlider *bar, int from, int to, int step);

// The picture's pixels are grey (within JPEG's and the filter's losses) along
// its top and bottom rows, where no object lies.
bool greyEdges(const QImage &image);
// The mean brightness of a sample of the picture's pixels.
double meanGray(const QImage &image);

// Saves a picture of the window in the build folder's screenshots.
bool screenshot(QWidget *window, const QString &name);

} // namespace Road
