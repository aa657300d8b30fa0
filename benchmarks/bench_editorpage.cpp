// The editor page driven as a user drives it, in the program's own main
// window at 1920 x 1080 under the X server, on a generated 24-megapixel photo
// opened from a JPEG file and shown at fit (two of them, for the next
// picture). Each row is timed from the call the user's action makes (a
// button's click, a key, a slider's release, a press on the canvas) until the
// view's last repaint: the event loop runs on until the view has stayed
// still for a while, and the time ends at the last paint of the view (with
// the window's flush that took it to the screen). Each row carries its goal
// from references measured in the same run: "goal_ms" (the time allowed),
// "x_goal" (measured / allowed; at most 1 holds), "x_ref" (measured / the
// goal's reference row) and "repaints" (the view's paints per action).
#include "app/application.h"
#include "app/startup.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/sidebar.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "toolpanels/enhancement/imageenhancementtool.h"
#include "toolpanels/filters/filtertool.h"
#include "toolpanels/filters/filterwidget.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"
#include "uilib/windows/cdialog.h"

#include "../tests/e2e/roadsupport.h"
#include "../tests/src/widgettest.h"

#include "benchcorrection.h"
#include "benchphoto.h"

#include <QDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace Road;

// How long the view must stay still before an action counts as settled, and
// how long an action may take at most.
constexpr auto kQuiet = std::chrono::milliseconds(750);
constexpr auto kGiveUp = std::chrono::seconds(30);

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The view's repaints as the screen gets them: each paint of the viewport,
// ended by the window's update that painted it and flushed it.
struct ViewRepaints
{
    QPointer<QWidget> viewport;
    int count = 0;
    bool unflushed = false;
    Clock::time_point last;

    void delivered(QObject *receiver, QEvent::Type type)
    {
        if (!viewport)
            return;
        if (type == QEvent::Paint && receiver == viewport) {
            ++count;
            last = Clock::now();
            unflushed = true;
        } else if (type == QEvent::UpdateRequest && unflushed
                   && (receiver == viewport->window() || receiver == viewport->window()->windowHandle())) {
            last = Clock::now();
            unflushed = false;
        }
    }
};

ViewRepaints repaints;

// The program's application object; it tells the watch when a paint or a
// window's update has been delivered.
class BenchApplication : public Application
{
public:
    using Application::Application;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool result = Application::notify(receiver, event);
        if (type == QEvent::Paint || type == QEvent::UpdateRequest)
            repaints.delivered(receiver, type);
        return result;
    }
};

QString pictureA;
QString pictureB;
std::unique_ptr<ProgramWindow> program;
// Why a row's step could not be taken, for its error.
QString failure;
// Where the action's clock started: at the call the user's action makes,
// and the view's repaints until then.
Clock::time_point actionStart;
int repaintsAtStart = 0;

void startClock()
{
    actionStart = Clock::now();
    repaintsAtStart = repaints.count;
}

bool fail(const QString &why)
{
    if (failure.isEmpty())
        failure = why;
    return false;
}

WorkplaceView *view()
{
    return WorkplaceView::instance();
}

QUndoStack *history()
{
    return document()->commandManager()->mainStack();
}

// Runs the event loop until the view has not repainted for the quiet time;
// the time from the clock's start to the view's last repaint, or to the
// action's return when it made none; negative when it never stays still.
double settle(Clock::time_point start, Clock::time_point returned)
{
    QTimer tick;
    tick.start(5);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const Clock::time_point end = std::max(returned, repaints.last);
        const Clock::time_point now = Clock::now();
        if (now - end > kQuiet)
            return seconds(start, end);
        if (now - start > kGiveUp)
            return -1;
    }
}

bool settled()
{
    const auto now = Clock::now();
    return settle(now, now) >= 0 || fail(QStringLiteral("the view never stayed still"));
}

bool waitFor(const std::function<bool()> &condition, const char *what)
{
    return QTest::qWaitFor(condition, 30000) || fail(QString::fromLatin1(what));
}

// The keys reach the window only while it is the active one.
bool activeWindow()
{
    if (program->window->isActiveWindow())
        return true;
    program->window->activateWindow();
    return QTest::qWaitForWindowActive(program->window) || fail(QStringLiteral("the window is not active"));
}

void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : program->page.data(), key, modifiers);
}

// A click on the widget, the clock started at the press.
void timedClick(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    WidgetTest::moveTo(widget, centre);
    startClock();
    WidgetTest::press(widget, centre);
    WidgetTest::release(widget, centre);
}

bool onEditorPage()
{
    return program->currentPage() == program->page.data();
}

bool pick(int shortcut, Enums::Tool tool)
{
    if (document()->tool() == tool)
        return true;
    return (pickTool(program->page, shortcut, tool) || fail(QStringLiteral("a tool was not taken"))) && settled();
}

// The editor on the picture as opened, at fit, with the select tool.
bool fresh(const QString &path = pictureA)
{
    if (!onEditorPage() || !document())
        return fail(QStringLiteral("not on the editor page"));
    if (!pick(HotKey::KI_Select, Enums::Tool::Select))
        return false;
    if (QDir::cleanPath(document()->filePath()) != QDir::cleanPath(path) || document()->isModified()
        || history()->count() > 0) {
        app()->openFile(path);
        if (QDir::cleanPath(document()->filePath()) != QDir::cleanPath(path))
            return fail(QStringLiteral("the picture did not open"));
    }
    return settled();
}

// A point of the picture in the view, as a fraction of its width and height.
QPoint onPicture(double x, double y)
{
    const QSize size = document()->rootImage().size();
    return view()->mapFromScene(QPointF(size.width() * x, size.height() * y));
}

void stroke(const QPoint &from, const QPoint &to)
{
    dragInSteps(view()->viewport(), from, to, 8);
}

// References, measured in this run; a row whose reference did not run
// measures it first.
struct Reference
{
    std::function<double()> once;
    double mean = 0;
    int runs = 0;
};
std::map<std::string, Reference> references;

double reference(const std::string &name)
{
    Reference &r = references.at(name);
    if (r.runs == 0) {
        r.once();
        double total = 0;
        for (int i = 0; i < 5; ++i)
            total += r.once();
        r.mean = total / 5;
        r.runs = 5;
    }
    return r.mean;
}

void referenceRow(benchmark::State &state, const std::string &name)
{
    if (!fresh()) {
        state.SkipWithError(failure.toUtf8().constData());
        return;
    }
    Reference &r = references.at(name);
    r.once();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const double elapsed = r.once();
        state.SetIterationTime(elapsed);
        total += elapsed;
        ++runs;
    }
    r.mean = total / runs;
    r.runs = runs;
}

template<typename Body>
double timed(Body body)
{
    const auto start = Clock::now();
    body();
    return seconds(start, Clock::now());
}

void addReferences()
{
    references["memcpy"].once = [] {
        const QImage picture = document()->rootImage();
        std::vector<uchar> target(size_t(picture.sizeInBytes()));
        return timed([&] {
            std::memcpy(target.data(), picture.constBits(), target.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        });
    };
    references["repaint_at_fit"].once = [] { return timed([] { view()->viewport()->repaint(); }); };
    references["correction_pass"].once = [] {
        const QImage picture = document()->rootImage();
        return timed([&] { benchmark::DoNotOptimize(correctionPass(app()->openGLContext(), picture).constBits()); });
    };
    references["decode_reference"].once = [] {
        return timed([] { benchmark::DoNotOptimize(bareDecode(pictureA).constBits()); });
    };
    references["open_to_first_paint"].once = [] {
        auto *zoom = view()->findChild<GraphicsViewZoom *>();
        return timed([zoom] { openAndPaint(pictureA, document(), zoom, view()); });
    };
}

// The filter the filter rows apply.
const QString kPreset = QStringLiteral("Black and white");

GraphicsObject *preset(const QString &name)
{
    for (GraphicsObject *filter : document()->filters()) {
        if (filter->name() == name)
            return filter;
    }
    return nullptr;
}

void addPresetReference(const QString &name)
{
    references["preset/" + name.toStdString()].once = [name] {
        const QImage picture = document()->rootImage();
        GraphicsObject *filter = preset(name);
        return timed([&] {
            benchmark::DoNotOptimize(app()->openGLContext()->applyFilterObject(picture, filter).constBits());
        });
    };
}

// A row's goal: the time allowed, made of the references, and the
// reference the row is compared with.
struct Goal
{
    std::function<double()> allowed;
    std::string reference;
};

Goal repaintsAndMemcpy(int repaintCount)
{
    return {[repaintCount] { return repaintCount * reference("repaint_at_fit") + reference("memcpy"); },
            "repaint_at_fit"};
}

Goal repaintsOnly(double repaintCount)
{
    return {[repaintCount] { return repaintCount * reference("repaint_at_fit"); }, "repaint_at_fit"};
}

Goal timesReference(double times, const std::string &name)
{
    return {[times, name] { return times * reference(name); }, name};
}

// Times a row: set-up before each action (untimed and settled), the action
// (which starts the clock at the user's call), then until the view's last
// repaint; done checks what the action did.
struct Row
{
    std::function<bool()> setUp;
    std::function<bool()> before;
    std::function<void()> action;
    std::function<bool()> done;
    Goal goal;
};

// With EDITOR_BENCH_WINDOWS set, each action's timed window is printed, so
// that a profile can be cut to them.
const bool printWindows = qEnvironmentVariableIsSet("EDITOR_BENCH_WINDOWS");

void runRow(benchmark::State &state, const std::string &name, const Row &row)
{
    failure.clear();
    if (row.setUp && !row.setUp()) {
        state.SkipWithError(failure.toUtf8().constData());
        return;
    }
    double total = 0;
    int paints = 0;
    int runs = 0;
    for (auto _ : state) {
        if ((row.before && !row.before()) || !activeWindow()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        startClock();
        row.action();
        const double elapsed = settle(actionStart, Clock::now());
        const int painted = repaints.count - repaintsAtStart;
        if (elapsed < 0)
            fail(QStringLiteral("the view never stayed still"));
        if (elapsed < 0 || (row.done && !row.done())) {
            state.SkipWithError(failure.isEmpty() ? "the action did not do its work" : failure.toUtf8().constData());
            break;
        }
        if (printWindows) {
            // On the monotonic clock, as perf record -k CLOCK_MONOTONIC stamps its samples.
            const double from = std::chrono::duration<double>(actionStart.time_since_epoch()).count();
            std::fprintf(stderr, "window %s %.6f %.6f %d\n", name.c_str(), from, from + elapsed, painted);
        }
        paints += painted;
        total += elapsed;
        ++runs;
        state.SetIterationTime(elapsed);
    }
    if (runs == 0)
        return;
    const double mean = total / runs;
    const double allowed = row.goal.allowed();
    state.counters["goal_ms"] = allowed * 1000;
    state.counters["x_goal"] = mean / allowed;
    state.counters["x_ref"] = mean / reference(row.goal.reference);
    state.counters["repaints"] = double(paints) / runs;
}

// The viewer's "Редактировать": the gallery's viewer on the other picture,
// then its button.
Row editFromViewer()
{
    auto target = std::make_shared<QString>();
    Row row;
    row.before = [target] {
        // From the picture the editor has to the other one.
        const bool onB = QDir::cleanPath(document()->filePath()) == QDir::cleanPath(pictureB);
        *target = onB ? pictureA : pictureB;
        if (!fresh(onB ? pictureB : pictureA))
            return false;
        LibraryPage *library = program->window->libraryPage();
        WidgetTest::click(buttonNamed(program->page->findChild<MainFooter *>(), QStringLiteral("Библиотека")));
        if (!waitFor([library] { return library->isVisible(); }, "the gallery did not show"))
            return false;
        ListView *grid = library->grid()->listView();
        QModelIndex cell;
        const bool listed = waitFor(
            [&] {
                QAbstractItemModel *cells = grid->model();
                for (int i = 0; cells && i < cells->rowCount(); ++i) {
                    if (QDir::cleanPath(cells->index(i, 0).data().toString()) == QDir::cleanPath(*target))
                        cell = cells->index(i, 0);
                }
                return cell.isValid();
            },
            "the gallery did not list the picture");
        if (!listed)
            return false;
        // Two quick presses: the window system makes the second a double click.
        const QPoint centre = grid->visualRect(cell).center();
        WidgetTest::click(grid->viewport(), centre);
        WidgetTest::press(grid->viewport(), centre);
        WidgetTest::release(grid->viewport(), centre);
        ViewImageWidget *viewer = library->viewer();
        return waitFor(
                   [&] {
                       return library->isViewerOpen() && !viewer->currentImage().isNull()
                              && QDir::cleanPath(viewer->currentPath()) == QDir::cleanPath(*target)
                              && library->viewerBar()->button(ViewImageBar::Edit)->isEnabled();
                   },
                   "the viewer did not show the picture")
               && settled();
    };
    row.action = [] { timedClick(program->window->libraryPage()->viewerBar()->button(ViewImageBar::Edit)); };
    row.done = [target] {
        return (onEditorPage() && QDir::cleanPath(document()->filePath()) == QDir::cleanPath(*target))
               || fail(QStringLiteral("the editor did not open the picture"));
    };
    row.goal = timesReference(1.5, "decode_reference");
    return row;
}

// The footer's "Следующее фото", from the first picture to the second.
Row nextPicture()
{
    Row row;
    row.before = [] { return fresh(pictureA); };
    row.action = [] {
        timedClick(buttonNamed(program->page->findChild<MainFooter *>(), QStringLiteral("Следующее фото")));
    };
    row.done = [] {
        return QDir::cleanPath(document()->filePath()) == QDir::cleanPath(pictureB)
               || fail(QStringLiteral("the next picture did not open"));
    };
    row.goal = timesReference(1.5, "decode_reference");
    return row;
}

// A tool's button clicked with the select tool on.
Row toolPicked(int shortcut, Enums::Tool tool)
{
    Row row;
    row.before = [] { return fresh(); };
    row.action = [shortcut] { timedClick(toolButton(program->page, shortcut)); };
    row.done = [tool] { return document()->tool() == tool || fail(QStringLiteral("the tool was not taken")); };
    row.goal = repaintsAndMemcpy(4);
    return row;
}

// The first press on the picture right after the tool is picked.
Row firstPress(int shortcut, Enums::Tool tool)
{
    Row row;
    row.before = [shortcut, tool] {
        if (!fresh() || !pick(shortcut, tool))
            return false;
        WidgetTest::moveTo(view()->viewport(), onPicture(0.4, 0.5));
        return true;
    };
    row.action = [] {
        startClock();
        WidgetTest::press(view()->viewport(), onPicture(0.4, 0.5));
    };
    row.done = [] {
        WidgetTest::release(view()->viewport(), onPicture(0.4, 0.5));
        return settled();
    };
    row.goal = repaintsOnly(2);
    return row;
}

void undoKey()
{
    startClock();
    typeKey(Qt::Key_Z, Qt::ControlModifier);
}

void redoKey()
{
    startClock();
    typeKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// An edit undone (or, after it is undone, redone) by its key; count tells
// how many edits there are, which the key changes. An edit that each time
// starts from the picture as opened (again only on a fresh picture: a filter
// over itself can give the same picture, which needs no repaint) sets it up
// before each one.
enum class Start { Once, Fresh };

Row undoOrRedo(bool redo, Start start, std::function<bool()> setUp, std::function<bool()> edit,
               std::function<int()> count)
{
    auto expected = std::make_shared<int>(0);
    Row row;
    row.setUp = setUp;
    row.before = [redo, start, setUp, edit, count, expected] {
        if ((start == Start::Fresh && !setUp()) || !edit() || !settled())
            return false;
        if (redo) {
            const int before = count();
            if (!activeWindow())
                return false;
            typeKey(Qt::Key_Z, Qt::ControlModifier);
            if (!waitFor([&] { return count() == before - 1; }, "the undo key did nothing") || !settled())
                return false;
        }
        *expected = count() + (redo ? 1 : -1);
        return true;
    };
    row.action = redo ? redoKey : undoKey;
    row.done = [count, expected] {
        return count() == *expected || fail(QStringLiteral("the key did not step the history"));
    };
    row.goal = repaintsAndMemcpy(4);
    return row;
}

std::function<bool()> freshWithTool(int shortcut, Enums::Tool tool)
{
    return [shortcut, tool] { return fresh() && pick(shortcut, tool); };
}

bool blurStroke()
{
    static int i = 0;
    const double y = 0.2 + 0.1 * (i++ % 7);
    stroke(onPicture(0.2, y), onPicture(0.6, y + 0.05));
    return true;
}

int blurStrokes()
{
    return document()->scene()->blurLayer()->elements().size();
}

bool penStroke()
{
    static int i = 0;
    const double y = 0.2 + 0.1 * (i++ % 7);
    stroke(onPicture(0.3, y), onPicture(0.7, y - 0.05));
    return true;
}

int penStrokes()
{
    return document()->scene()->penLayer()->strokes().size();
}

int historyIndex()
{
    return history()->index();
}

FilterWidget *presetTile()
{
    auto *panel = qobject_cast<FilterTool *>(
        program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Filters)));
    for (FilterWidget *tile : panel ? panel->tiles() : QList<FilterWidget *>()) {
        if (tile->preset() && tile->preset()->name() == kPreset)
            return tile;
    }
    return nullptr;
}

// The tile's "Применить фильтр", the tile chosen first when it is not.
CButton *applyButton()
{
    FilterWidget *tile = presetTile();
    if (!tile)
        return nullptr;
    CButton *apply = buttonNamed(tile, QStringLiteral("Применить фильтр"));
    if (apply && !apply->isVisible()) {
        WidgetTest::click(tile);
        if (!QTest::qWaitFor([apply] { return apply->isVisible(); }, 10000) || !settled())
            return nullptr;
    }
    return apply && apply->isVisible() ? apply : nullptr;
}

bool applyFilter()
{
    CButton *apply = applyButton();
    if (!apply)
        return fail(QStringLiteral("no apply button of the filter"));
    const int before = historyIndex();
    WidgetTest::click(apply);
    return waitFor([before] { return historyIndex() == before + 1; }, "the filter was not applied");
}

bool removeArea()
{
    auto *area = qobject_cast<ControlAreaSelection *>(
        document()->scene()->control(AbstractControl::ControlAreaSelectionId));
    static int i = 0;
    const double x = 0.1 + 0.1 * (i++ % 6);
    dragInSteps(view()->viewport(), onPicture(x, 0.2), onPicture(x + 0.2, 0.6), 6);
    if (!waitFor([area] { return area && area->isBarVisible(); }, "no selection was made") || !activeWindow())
        return false;
    const int before = historyIndex();
    typeKey(Qt::Key_Delete);
    return waitFor([before] { return historyIndex() == before + 1; }, "the selection was not removed");
}

// A zig-zag of 41 points drawn at once, as one command of the window system
// gives them: a press, 40 moves and the release delivered one after another
// with no turn of the event loop between. The clock starts at the press;
// "after_release_ms" is from the release to the view's last repaint (goal at
// most 100 ms), "blocked_ms" the longest time the GUI thread could not have
// painted: the delivery of the whole stroke, or the longest gap between 1 ms
// timer ticks after it (goal at most 50 ms).
struct FastStroke
{
    Clock::time_point released;
    double delivery = 0;
    double longestGap = 0;
    double afterRelease = 0;
    double blocked = 0;
    int runs = 0;
};

void zigZag(FastStroke *measured)
{
    static int i = 0;
    const double top = 0.15 + 0.05 * (i++ % 4);
    QWidget *viewport = view()->viewport();
    const QPoint from = onPicture(0.1, top);
    WidgetTest::moveTo(viewport, from);
    QCoreApplication::processEvents();
    startClock();
    WidgetTest::press(viewport, from);
    for (int k = 1; k <= 40; ++k) {
        const QPoint at = onPicture(0.1 + 0.02 * k, top + (k % 2 ? 0.5 : 0.0));
        WidgetTest::sendMouse(viewport, at, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    }
    WidgetTest::release(viewport, onPicture(0.9, top));
    measured->released = Clock::now();
    measured->delivery = seconds(actionStart, measured->released);
}

// The longest gap between the ticks of a 1 ms timer while the row settles.
struct TickGaps
{
    QTimer timer;
    Clock::time_point last = Clock::now();
    double longest = 0;

    TickGaps()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, seconds(last, now));
            last = now;
        });
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(1);
    }
};

void fastStrokeRow(benchmark::State &state, int shortcut, Enums::Tool tool, std::function<int()> count)
{
    failure.clear();
    if (!fresh() || !pick(shortcut, tool)) {
        state.SkipWithError(failure.toUtf8().constData());
        return;
    }
    FastStroke total;
    for (auto _ : state) {
        if (!activeWindow() || !settled()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        const int before = count();
        FastStroke measured;
        std::unique_ptr<TickGaps> gaps;
        zigZag(&measured);
        gaps.reset(new TickGaps);
        const double elapsed = settle(actionStart, measured.released);
        if (elapsed < 0 || count() != before + 1) {
            state.SkipWithError(elapsed < 0 ? "the view never stayed still" : "the stroke was not kept");
            break;
        }
        const double longest = gaps->longest;
        total.afterRelease += std::max(0.0, elapsed - measured.delivery);
        total.blocked += std::max(measured.delivery, longest);
        total.delivery += measured.delivery;
        total.longestGap += longest;
        ++total.runs;
        state.SetIterationTime(elapsed);
    }
    if (total.runs == 0)
        return;
    const double afterRelease = total.afterRelease / total.runs;
    const double blocked = total.blocked / total.runs;
    state.counters["after_release_ms"] = afterRelease * 1000;
    state.counters["blocked_ms"] = blocked * 1000;
    state.counters["delivery_ms"] = total.delivery / total.runs * 1000;
    state.counters["tick_gap_ms"] = total.longestGap / total.runs * 1000;
    state.counters["goal_ms"] = 100;
    state.counters["x_goal"] = std::max(afterRelease / 0.1, blocked / 0.05);
    state.counters["x_ref"] = afterRelease / reference("repaint_at_fit");
}

IntSelector *exposureSelector()
{
    auto *panel = program->page->findChild<ImageEnhancementTool *>();
    return panel ? captioned<IntSelector>(panel, QStringLiteral("Экспозиция")) : nullptr;
}

// A step of the light tool: its exposure dragged a few steps and let go.
bool lightStep()
{
    IntSelector *exposure = exposureSelector();
    CSlider *bar = exposure ? exposure->findChild<CSlider *>() : nullptr;
    if (!bar || !bar->isVisible())
        return fail(QStringLiteral("no exposure slider"));
    const int from = exposure->value();
    const int to = from > 0 ? from - 5 : from + 5;
    const int before = historyIndex();
    dragHandle(bar, from, to, to > from ? 1 : -1);
    return waitFor([before] { return historyIndex() > before; }, "the slider made no step");
}

// The exposure slider dragged a few steps and let go; the clock starts at
// the release.
Row sliderReleased()
{
    auto value = std::make_shared<int>(0);
    Row row;
    row.setUp = freshWithTool(HotKey::KI_Image_Enhancement, Enums::Tool::ImageEnhancement);
    row.before = [] { return settled(); };
    row.action = [value] {
        auto *panel = program->page->findChild<ImageEnhancementTool *>();
        auto *exposure = panel ? captioned<IntSelector>(panel, QStringLiteral("Экспозиция")) : nullptr;
        CSlider *bar = exposure ? exposure->findChild<CSlider *>() : nullptr;
        if (!bar || !bar->isVisible()) {
            fail(QStringLiteral("no exposure slider"));
            return;
        }
        const int from = exposure->value();
        const int to = from > 0 ? -5 : 5;
        const int step = to > from ? 1 : -1;
        // The hand moves on without pausing; the drag's previews are drawn
        // between its moves.
        WidgetTest::moveTo(bar, bar->positionFromValue(from));
        WidgetTest::press(bar, bar->positionFromValue(from));
        for (int v = from + step; v != to + step; v += step) {
            WidgetTest::sendMouse(bar, bar->positionFromValue(v), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
            QCoreApplication::processEvents();
        }
        *value = to;
        startClock();
        WidgetTest::release(bar, bar->positionFromValue(to));
    };
    row.done = [value] {
        auto *panel = program->page->findChild<ImageEnhancementTool *>();
        auto *exposure = panel ? captioned<IntSelector>(panel, QStringLiteral("Экспозиция")) : nullptr;
        return (exposure && exposure->value() == *value) || fail(QStringLiteral("the slider did not take the drag"));
    };
    row.goal = timesReference(1.5, "correction_pass");
    return row;
}

// The filter tile's "Применить фильтр", the previous one undone first.
Row filterApplied()
{
    auto before = std::make_shared<int>(0);
    auto apply = std::make_shared<QPointer<CButton>>();
    Row row;
    row.setUp = freshWithTool(HotKey::KI_Filters, Enums::Tool::Filters);
    row.before = [before, apply] {
        if (historyIndex() > 0) {
            if (!activeWindow())
                return false;
            const int index = historyIndex();
            typeKey(Qt::Key_Z, Qt::ControlModifier);
            if (!waitFor([index] { return historyIndex() == index - 1; }, "the undo key did nothing"))
                return false;
        }
        if (!settled())
            return false;
        *apply = applyButton();
        *before = historyIndex();
        return !apply->isNull() || fail(QStringLiteral("no apply button of the filter"));
    };
    row.action = [apply] { timedClick(apply->data()); };
    row.done = [before] { return historyIndex() == *before + 1 || fail(QStringLiteral("the filter was not applied")); };
    row.goal = timesReference(1.5, "preset/" + kPreset.toStdString());
    return row;
}

void registerRow(const char *name, const Row &row, int iterations)
{
    const std::string rowName = name;
    benchmark::RegisterBenchmark(name, [rowName, row](benchmark::State &state) { runRow(state, rowName, row); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations);
}

void registerBenchmarks()
{
    addReferences();
    addPresetReference(kPreset);
    const std::pair<const char *, int> referenceRows[] = {
        {"memcpy", 20},           {"repaint_at_fit", 20},      {"correction_pass", 5},
        {"decode_reference", 5},  {"open_to_first_paint", 5},
    };
    for (const auto &r : referenceRows) {
        const std::string name = r.first;
        benchmark::RegisterBenchmark(r.first, [name](benchmark::State &state) { referenceRow(state, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(r.second);
    }
    const std::string presetRow = "preset/" + kPreset.toStdString();
    benchmark::RegisterBenchmark(presetRow.c_str(), [presetRow](benchmark::State &state) { referenceRow(state, presetRow); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);

    registerRow("edit_from_viewer", editFromViewer(), 3);
    registerRow("next_picture", nextPicture(), 5);
    registerRow("tool/blur", toolPicked(HotKey::KI_Blur, Enums::Tool::Blur), 5);
    registerRow("tool/enhancement", toolPicked(HotKey::KI_Image_Enhancement, Enums::Tool::ImageEnhancement), 5);
    registerRow("tool/pen", toolPicked(HotKey::KI_Pen_Tool, Enums::Tool::Pen), 5);
    registerRow("tool/crop", toolPicked(HotKey::KI_Crop, Enums::Tool::Crop), 5);
    registerRow("first_press/blur", firstPress(HotKey::KI_Blur, Enums::Tool::Blur), 5);
    registerRow("first_press/pen", firstPress(HotKey::KI_Pen_Tool, Enums::Tool::Pen), 5);
    const auto blur = freshWithTool(HotKey::KI_Blur, Enums::Tool::Blur);
    const auto pen = freshWithTool(HotKey::KI_Pen_Tool, Enums::Tool::Pen);
    const auto filters = freshWithTool(HotKey::KI_Filters, Enums::Tool::Filters);
    const auto areas = freshWithTool(HotKey::KI_Selection_Area, Enums::Tool::SelectionArea);
    registerRow("undo/blur_stroke", undoOrRedo(false, Start::Once, blur, blurStroke, blurStrokes), 5);
    registerRow("redo/blur_stroke", undoOrRedo(true, Start::Once, blur, blurStroke, blurStrokes), 5);
    registerRow("undo/pen_stroke", undoOrRedo(false, Start::Once, pen, penStroke, penStrokes), 5);
    registerRow("redo/pen_stroke", undoOrRedo(true, Start::Once, pen, penStroke, penStrokes), 5);
    registerRow("undo/filter", undoOrRedo(false, Start::Fresh, filters, applyFilter, historyIndex), 5);
    registerRow("redo/filter", undoOrRedo(true, Start::Fresh, filters, applyFilter, historyIndex), 5);
    registerRow("undo/area_removal", undoOrRedo(false, Start::Fresh, areas, removeArea, historyIndex), 5);
    registerRow("redo/area_removal", undoOrRedo(true, Start::Fresh, areas, removeArea, historyIndex), 5);
    for (const auto &r : {std::make_tuple("fast_stroke/blur", int(HotKey::KI_Blur), Enums::Tool::Blur),
                          std::make_tuple("fast_stroke/pen", int(HotKey::KI_Pen_Tool), Enums::Tool::Pen)}) {
        const int shortcut = std::get<1>(r);
        const Enums::Tool tool = std::get<2>(r);
        const std::function<int()> count = tool == Enums::Tool::Blur ? blurStrokes : penStrokes;
        benchmark::RegisterBenchmark(std::get<0>(r), [shortcut, tool, count](benchmark::State &state) {
            fastStrokeRow(state, shortcut, tool, count);
        })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
    }
    const auto light = freshWithTool(HotKey::KI_Image_Enhancement, Enums::Tool::ImageEnhancement);
    registerRow("undo/light_slider_step", undoOrRedo(false, Start::Once, light, lightStep, historyIndex), 5);
    registerRow("redo/light_slider_step", undoOrRedo(true, Start::Fresh, light, lightStep, historyIndex), 5);
    registerRow("slider_release", sliderReleased(), 5);
    registerRow("filter_applied", filterApplied(), 5);
}

// The program's settings and files in a home of the run's own.
QString privateHome()
{
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/editor-page-bench.XXXXXX";
    if (!mkdtemp(folder.data()))
        return QString();
    // The runtime folder is the user's alone.
    for (const char *sub : {"/config", "/data", "/cache", "/runtime"}) {
        if (mkdir((folder + sub).constData(), 0700) != 0)
            return QString();
    }
    qputenv("HOME", folder);
    qputenv("XDG_CONFIG_HOME", folder + "/config");
    qputenv("XDG_DATA_HOME", folder + "/data");
    qputenv("XDG_CACHE_HOME", folder + "/cache");
    qputenv("XDG_RUNTIME_DIR", folder + "/runtime");
    return QString::fromLocal8Bit(folder);
}

} // namespace

int main(int argc, char **argv)
{
    const QString home = privateHome();
    if (home.isEmpty()) {
        std::fprintf(stderr, "cannot make a home folder\n");
        return 1;
    }
    int status = 1;
    {
        // The program's own memory and display settings, so the rows measure what it does.
        prepareStartUp();
        BenchApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("editor-page-benchmark"));
        registerStreamOperators();
        app.setSettings(new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                             QSettings::IniFormat, &app));
        app.setVersion(QStringLiteral("1.1.3"));
        benchmark::Initialize(&argc, argv);

        pictureA = home + QStringLiteral("/Pictures/harbour-a.jpg");
        pictureB = home + QStringLiteral("/Pictures/harbour-b.jpg");
        QDir().mkpath(home + QStringLiteral("/Pictures"));
        if (!writePhotoJpeg(pictureA, 0) || !writePhotoJpeg(pictureB, 1)) {
            std::fprintf(stderr, "cannot write the photos\n");
        } else if (!app.init() || !app.openGLContext() || app.openGLContext()->hasError) {
            std::fprintf(stderr, "no usable OpenGL\n");
        } else {
            program.reset(new ProgramWindow);
            program->window->resize(1920, 1080);
            // Any question is answered "Нет": an edit left is dropped.
            CDialog::setExecAnswer([](CDialog *) { return 1; });
            if (!WidgetTest::showAndActivate(program->window)) {
                std::fprintf(stderr, "the window is not shown\n");
            } else {
                app.openFile(pictureA);
                repaints.viewport = view()->viewport();
                if (!onEditorPage() || !QTest::qWaitForWindowExposed(view()->viewport()->window()) || !settled()) {
                    std::fprintf(stderr, "the editor did not show the picture: %s\n", qPrintable(failure));
                } else {
                    registerBenchmarks();
                    benchmark::RunSpecifiedBenchmarks();
                    status = 0;
                }
            }
            CDialog::setExecAnswer(nullptr);
            program.reset();
        }
        benchmark::Shutdown();
    }
    QDir(home).removeRecursively();
    return status;
}
