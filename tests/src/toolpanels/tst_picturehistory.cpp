// The history of the picture as the tools make it: every index shows, byte
// for byte, the picture it showed when it was first reached.

#include "app/application.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/rotatepreview.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "toolpanels/enhancement/imageenhancementtool.h"
#include "toolpanels/filters/filtertool.h"
#include "toolpanels/filters/filterwidget.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"

#include "../applicationtestmain.h"
#include "../blurstroke.h"
#include "../dialoganswers.h"
#include "../engineapplication.h"
#include "../widgettest.h"
#include "editorpagepanel.h"
#include "editorprogram.h"

#include <QGraphicsSceneMouseEvent>
#include <QRandomGenerator>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <iterator>
#include <memory>

namespace {

Document *document()
{
    return Application::instance()->document();
}

CommandManager *manager()
{
    return document()->commandManager();
}

QUndoStack *history()
{
    return manager()->mainStack();
}

QImage picture()
{
    return document()->rootImage();
}

// Every pixel unlike its neighbours, so that a pixel put back wrong shows.
QImage noisyPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (y * 13 + x) & 255, (x * y + 40) & 255));
    }
    return image;
}

enum Edit {
    RemoveArea,
    BlurStrokes,
    PenLine,
    Enhancement,
    AutomaticCorrection,
    Filter,
    Crop,
    Resize,
    Turn,
    Flip,
    Straighten,
    Text,
    Shape,
    Flatten,
    Corrections,
    EditCount,
    // Moves through the history, made from a tool of their own.
    Undo = EditCount,
    Redo,
    MoveEnd
};

const char *const editNames[] = {"area removal", "blur strokes", "pen stroke",  "enhancement", "automatic correction",
                                 "filter",       "crop",         "resize",      "turn",        "flip",
                                 "straighten",   "text",         "shape",       "flatten",     "exposure and contrast",
                                 "undo",         "redo"};

// The tools an undo or a redo is made from; the turn tool's for fixed walks.
const Enums::Tool moveTools[] = {Enums::Tool::Flip, Enums::Tool::Select, Enums::Tool::ImageEnhancement,
                                 Enums::Tool::Filters, Enums::Tool::Crop, Enums::Tool::Resize};

// Warnings of the history: a step that met a picture it did not make.
QStringList historyWarnings;
QtMessageHandler previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "editor.history") == 0)
        historyWarnings.append(message);
    previousHandler(type, context, message);
}

} // namespace

class TestPictureHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachIndexShowsItsPicture_data();
    void eachIndexShowsItsPicture();

private:
    void edit(Edit kind, QRandomGenerator &random);
    void leaveTool();
    void removeArea(const QPointF &from, QPointF to);
    void blurStrokes(QRandomGenerator &random);
    void penStroke(const QPointF &from, const QPointF &to);
    void enhance(const QList<QPair<QString, int>> &values, bool automatic);
    void applyFilter(int tile, int strength, int strengthAfter);
    QPointF freePoint(QRandomGenerator &random, const QSizeF &room) const;
    QRectF pictureRect() const { return QRectF(QPointF(0, 0), QSizeF(picture().size())); }

    std::unique_ptr<EditorPagePanel<ImageEnhancementTool>> m_program;
    QString m_walk;
};

void TestPictureHistory::initTestCase()
{
    ImageSettings::registerMetaType();
    previousHandler = qInstallMessageHandler(recordWarnings);
    QVERIFY2(!engine()->hasError, "the correction and filter passes need OpenGL under the X server");
    m_program.reset(new EditorPagePanel<ImageEnhancementTool>(Enums::Tool::ImageEnhancement));
    QVERIFY(m_program->folder.isValid());
    QVERIFY(m_program->panel);
    m_program->window->resize(1400, 900);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
}

void TestPictureHistory::init()
{
    QVERIFY(m_program->open(noisyPicture(QSize(240, 180))));
    QCOMPARE(history()->count(), 0);
    m_walk.clear();
    historyWarnings.clear();
}

void TestPictureHistory::cleanup()
{
    leaveTool();
    if (QTest::currentTestFailed())
        qWarning("walk: %s", qPrintable(m_walk));
}

void TestPictureHistory::leaveTool()
{
    if (document())
        document()->setTool(Enums::Tool::Select);
}

void TestPictureHistory::removeArea(const QPointF &from, QPointF to)
{
    document()->setTool(Enums::Tool::SelectionArea);
    auto *control = qobject_cast<ControlAreaSelection *>(document()->scene()->control(AbstractControl::ControlAreaSelectionId));
    QVERIFY(control);
    control->setSelectionType(Enums::RectangleSelection);
    control->beginSelection(from);
    control->addPoint(to, Qt::NoModifier);
    QVERIFY(control->finishSelection());
    control->removeSelection();
}

void TestPictureHistory::blurStrokes(QRandomGenerator &random)
{
    // With objects on the picture the tool asks: the background alone, or
    // the objects flattened into it first.
    EditorTest::Answers answers({EditorTest::press(random.bounded(1, 3))});
    document()->setTool(Enums::Tool::Blur);
    GraphicsBlurLayer *layer = document()->scene()->blurLayer();
    switchBrushOn(layer, 10 + random.bounded(20));
    const QRectF area = pictureRect();
    const int strokes = 1 + random.bounded(2);
    for (int i = 0; i < strokes; ++i) {
        const QPointF from(random.bounded(area.width()), random.bounded(area.height()));
        blurStroke(layer, {from, from + QPointF(random.bounded(60) - 30, random.bounded(60) - 30)});
    }
    // As the tool's switch does when it is left.
    leaveTool();
    layer->object()->setValue(QLatin1String("BlurAllowed"), false);
}

void TestPictureHistory::penStroke(const QPointF &from, const QPointF &to)
{
    GraphicsPenLayer *pen = document()->scene()->penLayer();
    pen->setValue(QLatin1String("Size"), 6);
    pen->setValue(QLatin1String("Opacity"), 100);
    pen->setValue(QLatin1String("FillColor"), QColor(Qt::red));
    pen->setValue(QLatin1String("PenAllowed"), true);
    document()->setTool(Enums::Tool::Pen);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(from);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    QApplication::sendEvent(document()->scene(), &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(to);
    move.setButtons(Qt::LeftButton);
    QApplication::sendEvent(document()->scene(), &move);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(to);
    release.setButton(Qt::LeftButton);
    QApplication::sendEvent(document()->scene(), &release);
}

// The sliders of the enhancement panel set as a user sets them, then, when
// asked, its automatic correction.
void TestPictureHistory::enhance(const QList<QPair<QString, int>> &values, bool automatic)
{
    document()->setTool(Enums::Tool::ImageEnhancement);
    QVERIFY(m_program->panel->isVisible());
    for (const auto &value : values) {
        IntSelector *slider = EditorProgram::selectorTitled(m_program->panel, value.first);
        QVERIFY(slider);
        // As the slider's keys and handle move it.
        slider->findChild<CSlider *>()->setValue(value.second);
        // The layer shows the value before the next one is set.
        document()->scene()->enhancementLayer()->image();
    }
    if (automatic) {
        CButton *button = nullptr;
        for (CButton *candidate : m_program->panel->findChildren<CButton *>()) {
            if (candidate->text() == QString("Автоматическое улучшение"))
                button = candidate;
        }
        QVERIFY(button);
        if (button->isEnabled())
            emit button->clicked();
    }
}

// A filter tile's strength set, applied, and set again after.
void TestPictureHistory::applyFilter(int tile, int strength, int strengthAfter)
{
    document()->setTool(Enums::Tool::Filters);
    auto *panel = qobject_cast<FilterTool *>(m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Filters)));
    QVERIFY(panel);
    QVERIFY(tile < panel->tiles().size());
    FilterWidget *widget = panel->tiles().at(tile);
    CSlider *slider = widget->findChild<CSlider *>();
    CButton *apply = nullptr;
    for (CButton *button : widget->findChildren<CButton *>()) {
        if (button->text() == QString("Применить фильтр"))
            apply = button;
    }
    QVERIFY(slider && apply);
    if (!slider->isHidden())
        slider->setValue(strength);
    emit apply->clicked();
    if (!slider->isHidden())
        slider->setValue(strengthAfter);
}

// A point of the picture on screen with room for an object beside it: a
// press on an earlier object would pick that one instead of making a new one.
QPointF TestPictureHistory::freePoint(QRandomGenerator &random, const QSizeF &room) const
{
    // The view keeps its zoom and place through turns and crops.
    const QRectF area = pictureRect() & WorkplaceView::instance()->visibleSceneRect();
    QPointF point = area.center();
    for (int tries = 0; tries < 100; ++tries) {
        point = area.topLeft() + QPointF(random.bounded(qMax(1.0, area.width() - room.width())),
                                         random.bounded(qMax(1.0, area.height() - room.height())));
        bool free = true;
        for (QGraphicsItem *item : document()->scene()->items(QRectF(point, room).adjusted(-8, -8, 8, 8))) {
            auto *object = dynamic_cast<GraphicsItem *>(item);
            if (object && object->drawingType() != Enums::NonDrawing && object->isVisible())
                free = false;
        }
        if (free)
            break;
    }
    return point;
}

void TestPictureHistory::edit(Edit kind, QRandomGenerator &random)
{
    const QRectF area = pictureRect();
    auto point = [&] { return QPointF(random.bounded(area.width()), random.bounded(area.height())); };
    switch (kind) {
    case RemoveArea: {
        // Across an edge as often as not: the selection keeps it inside.
        const QPointF from = point() - QPointF(40, 40);
        removeArea(from, from + QPointF(30 + random.bounded(60), 30 + random.bounded(60)));
        break;
    }
    case BlurStrokes:
        blurStrokes(random);
        break;
    case PenLine:
        penStroke(point(), point());
        break;
    case Enhancement: {
        static const QStringList captions = {"Экспозиция", "Контраст", "Насыщенность", "Температура"};
        QList<QPair<QString, int>> values;
        for (int i = 0, n = 1 + random.bounded(2); i < n; ++i)
            values.append({captions.at(random.bounded(captions.size())), random.bounded(-8, 9)});
        enhance(values, false);
        break;
    }
    case AutomaticCorrection:
        enhance({{"Экспозиция", 3}}, true);
        break;
    case Filter:
        applyFilter(random.bounded(1, 4), 10 + random.bounded(90), 10 + random.bounded(90));
        break;
    case Crop: {
        document()->setTool(Enums::Tool::Crop);
        auto *crop = qobject_cast<ControlCrop *>(document()->scene()->control(AbstractControl::ControlCropId));
        QVERIFY(crop);
        crop->setCropRect(QRectF(10 + random.bounded(20), 10 + random.bounded(20), area.width() - 40, area.height() - 40));
        manager()->cropByControl();
        break;
    }
    case Resize:
        document()->setTool(Enums::Tool::Resize);
        manager()->resize(QSize(int(area.width() * 0.9), int(area.height() * 0.9)), QRect());
        break;
    case Turn:
        document()->setTool(Enums::Tool::Flip);
        manager()->rotate(random.bounded(2));
        break;
    case Flip:
        document()->setTool(Enums::Tool::Flip);
        manager()->flip(random.bounded(2), random.bounded(2) == 0);
        break;
    case Straighten: {
        document()->setTool(Enums::Tool::Flip);
        auto *preview = qobject_cast<RotatePreview *>(document()->scene()->control(AbstractControl::RotatePreviewId));
        QVERIFY(preview);
        preview->setAngle(random.bounded(2) ? 4 : -7);
        manager()->straighten();
        preview->setAngle(0);
        break;
    }
    case Text:
        QVERIFY(EditorProgram::typeText(freePoint(random, QSizeF(60, 40)), QStringLiteral("Walk")));
        break;
    case Shape:
        QVERIFY(EditorProgram::drawRectangle(QRectF(freePoint(random, QSizeF(30, 20)), QSizeF(30, 20))));
        break;
    case Flatten:
        leaveTool();
        manager()->flatten();
        break;
    case Corrections:
        enhance({{"Экспозиция", 4}, {"Контраст", 3}}, false);
        break;
    default:
        break;
    }
    leaveTool();
}

void TestPictureHistory::eachIndexShowsItsPicture_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed walks; none: drawn from the seed.
    QTest::addColumn<QList<int>>("edits");
    QTest::newRow("area removal, then exposure") << 0u << QList<int>{RemoveArea, Enhancement};
    QTest::newRow("blur, then exposure") << 0u << QList<int>{BlurStrokes, Enhancement};
    QTest::newRow("filter twice, then an area removal") << 0u << QList<int>{Filter, Filter, RemoveArea};
    QTest::newRow("exposure under an automatic correction") << 0u << QList<int>{AutomaticCorrection, RemoveArea};
    // Undone from the turn tool, then a step of another tool on what is left.
    for (int next : {Turn, Resize, Filter, Text})
        QTest::newRow(qPrintable(QStringLiteral("corrections, undo, %1").arg(QLatin1String(editNames[next]))))
            << 0u << QList<int>{Corrections, Undo, next, Undo, Undo, Redo};
    QTest::newRow("corrections, undo, redo, turn") << 0u << QList<int>{Corrections, Undo, Redo, Turn, Undo};
    for (quint32 seed : {11u, 23u, 47u, 101u, 2026u, 31337u, 7u, 4242u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << QList<int>{};
}

void TestPictureHistory::eachIndexShowsItsPicture()
{
    QFETCH(quint32, seed);
    QFETCH(QList<int>, edits);
    QRandomGenerator random(seed ? seed : 1);
    // Drawn walks branch as users do: undos and redos among the edits, and
    // new steps over what was undone.
    if (edits.isEmpty()) {
        for (int i = 0, n = 14 + random.bounded(8); i < n; ++i)
            edits.append(random.bounded(3) == 0 ? Undo + random.bounded(2) : random.bounded(int(EditCount)));
    }
    m_walk = QStringLiteral("seed %1:").arg(seed);

    // What each index showed when it was first reached.
    QVector<QImage> shown{picture()};
    auto check = [&](const char *move) {
        // The enhancement tool shows its corrections over the root picture,
        // which takes them when the tool is left.
        if (document()->tool() == Enums::Tool::ImageEnhancement)
            leaveTool();
        const int index = history()->index();
        m_walk += QStringLiteral(" %1>%2").arg(QLatin1String(move)).arg(index);
        const QImage now = picture();
        if (shown.at(index).isNull())
            shown[index] = now;
        const QByteArray where = QStringLiteral("%1 at index %2").arg(QLatin1String(move)).arg(index).toLatin1();
        QVERIFY2(now.format() == shown.at(index).format(), where.constData());
        QVERIFY2(now == shown.at(index), where.constData());
        QVERIFY2(historyWarnings.isEmpty(), qPrintable(historyWarnings.join(QLatin1Char(' '))));
    };
    for (int kind : qAsConst(edits)) {
        if (kind >= Undo) {
            const bool undo = kind == Undo;
            if (undo ? !history()->canUndo() : !history()->canRedo())
                continue;
            const Enums::Tool tool = seed ? moveTools[random.bounded(int(std::size(moveTools)))] : moveTools[0];
            document()->setTool(tool);
            m_walk += QStringLiteral(" [tool %1]").arg(int(tool));
            undo ? history()->undo() : history()->redo();
            check(editNames[kind]);
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        const int before = history()->index();
        const int countBefore = history()->count();
        edit(Edit(kind), random);
        if (QTest::currentTestFailed())
            return;
        const int index = history()->index();
        m_walk += QStringLiteral(" %1@%2").arg(QLatin1String(editNames[kind])).arg(index);
        // A sequence of the blur or enhancement tool may make a step per
        // stroke or slider: the indices within are reached again by undo.
        QVERIFY(index >= before);
        if (index == before && history()->count() == countBefore)
            continue;
        // A new step took the place of all that was undone; one merged into
        // the step on top changed that step's picture.
        shown.resize(before + 1);
        if (index == before)
            shown[before] = picture();
        while (shown.size() < index)
            shown.append(QImage());
        if (index > before)
            shown.append(picture());
        QCOMPARE(shown.size(), index + 1);
    }
    leaveTool();
    check("left the tool");
    if (QTest::currentTestFailed())
        return;

    // Undo and redo at random, then all the way down and up.
    for (int i = 0; i < 3 * edits.size(); ++i) {
        const bool undo = history()->canUndo() && (!history()->canRedo() || random.bounded(3) < 2);
        if (undo)
            history()->undo();
        else if (history()->canRedo())
            history()->redo();
        check(undo ? "undo" : "redo");
        if (QTest::currentTestFailed())
            return;
    }
    while (history()->canUndo()) {
        history()->undo();
        check("undo");
        if (QTest::currentTestFailed())
            return;
    }
    while (history()->canRedo()) {
        history()->redo();
        check("redo");
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(history()->index(), shown.size() - 1);
}

EDITOR_APPLICATION_TEST_MAIN_WHEN(TestPictureHistory, app.init())
#include "tst_picturehistory.moc"
