#include "canvas/controls/controlareaselection.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"

#include "../blurstroke.h"
#include "../engineapplication.h"

#include <QGraphicsSceneMouseEvent>
#include <QUndoStack>
#include <QtTest>

namespace {

// Every pixel unlike its neighbours, so that any pixel put back wrong shows;
// with alpha, a band of translucent pixels across it.
QImage noisyPicture(const QSize &size, QImage::Format format)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = image.hasAlphaChannel() && y > 100 && y < 120 ? x % 200 + 10 : 255;
            image.setPixel(x, y, qRgba((x * 7 + y * 3) & 255, (y * 13 + x) & 255, (x * y + 40) & 255, alpha));
        }
    }
    return image;
}

// What the user sees of an edit and what the next edit starts from.
struct State
{
    QImage picture;
    // The blur layer's picture while it is shown over the picture.
    QImage blurShown;
    int penStrokes = 0;
};

// The application's document, edited as the tools edit it.
struct Editing
{
    explicit Editing(QImage::Format format)
    {
        // Opened from a file: without alpha as a photo, with it as some PNGs.
        document = openInApplication(noisyPicture(QSize(240, 180), format));
        scene = document->scene();
        blur = scene->blurLayer();
        pen = scene->penLayer();
    }

    CommandManager *manager() const { return document->commandManager(); }
    QUndoStack *stack() const { return manager()->mainStack(); }
    QImage picture() const { return document->rootObject()->valueAs<QImage>(QLatin1String("Image")); }
    State state() const { return {picture(), blur->isVisible() ? blur->resultImage() : QImage(), pen->strokes().size()}; }

    // A rectangle selected and removed; the selection keeps it inside the picture.
    void removeArea(const QPointF &from, QPointF to)
    {
        document->setTool(Enums::Tool::SelectionArea);
        auto *control = qobject_cast<ControlAreaSelection *>(scene->control(AbstractControl::ControlAreaSelectionId));
        control->setSelectionType(Enums::RectangleSelection);
        control->beginSelection(from);
        control->addPoint(to, Qt::NoModifier);
        QVERIFY(control->finishSelection());
        control->removeSelection();
    }

    void blurStrokes(const QVector<QVector<QPointF>> &strokes)
    {
        document->setTool(Enums::Tool::Blur);
        switchBrushOn(blur);
        for (const QVector<QPointF> &points : strokes)
            blurStroke(blur, points);
        // The tool left.
        manager()->finishBlur();
        blur->object()->setValue(QLatin1String("BlurAllowed"), false);
    }

    void penStroke(const QPointF &from, const QPointF &to)
    {
        pen->setValue(QLatin1String("Size"), 6);
        pen->setValue(QLatin1String("Opacity"), 100);
        pen->setValue(QLatin1String("FillColor"), QColor(Qt::red));
        pen->setValue(QLatin1String("PenAllowed"), true);
        document->setTool(Enums::Tool::Pen);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(from);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        QApplication::sendEvent(scene, &press);
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(to);
        move.setButtons(Qt::LeftButton);
        QApplication::sendEvent(scene, &move);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(to);
        release.setButton(Qt::LeftButton);
        QApplication::sendEvent(scene, &release);
        document->setTool(Enums::Tool::Select);
    }

    // One step per slider, then the tool left.
    void enhance(const QVector<QPair<Enums::ImageEnhancement, float>> &changes)
    {
        GraphicsEnhancementLayer *layer = scene->enhancementLayer();
        document->setTool(Enums::Tool::ImageEnhancement);
        QVERIFY(layer->beginEditing());
        for (const auto &change : changes)
            manager()->changeEnhancement(change.first, change.second);
        manager()->finishEnhancement();
        layer->endEditing();
        document->setTool(Enums::Tool::Select);
    }

    Document *document = nullptr;
    RenderEngine *scene = nullptr;
    GraphicsBlurLayer *blur = nullptr;
    GraphicsPenLayer *pen = nullptr;
};

void compareState(const State &actual, const State &expected, int step)
{
    const QByteArray where = "after step " + QByteArray::number(step);
    QVERIFY2(actual.picture.format() == expected.picture.format(), where.constData());
    QVERIFY2(actual.picture == expected.picture, where.constData());
    QVERIFY2(actual.blurShown == expected.blurShown, where.constData());
    QVERIFY2(actual.penStrokes == expected.penStrokes, where.constData());
}

} // namespace

class TestPictureUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tenMixedEditsUndoneAndRedone_data();
    void tenMixedEditsUndoneAndRedone();
    void filterUnderAFlatten();
    void keptPicturesComeBackOverCycles();
    void presetLetsGoOfItsPicture();
};

void TestPictureUndo::initTestCase()
{
    QVERIFY(Application::instance()->init());
}

void TestPictureUndo::tenMixedEditsUndoneAndRedone_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("no alpha") << QImage::Format_RGB32;
    QTest::newRow("translucent pixels") << QImage::Format_ARGB32;
}

void TestPictureUndo::tenMixedEditsUndoneAndRedone()
{
    QFETCH(QImage::Format, format);
    Editing e(format);
    QCOMPARE(e.picture().format(), format);
    QVector<State> states{e.state()};
    auto step = [&](const std::function<void()> &edit) {
        edit();
        QCOMPARE(e.stack()->count(), states.size());
        states.append(e.state());
    };

    // The picture's own format first, then the removal's when it had no alpha.
    step([&] { e.removeArea(QPointF(30, 20), QPointF(90, 70)); });
    step([&] { e.removeArea(QPointF(200, 140), QPointF(300, 260)); });
    // One step for the first stroke with its start, one for the second with the bake.
    e.blurStrokes({{QPointF(60, 90), QPointF(120, 100)}, {QPointF(150, 40), QPointF(170, 60)}});
    QCOMPARE(e.stack()->count(), states.size() + 1);
    states.append(State{});
    states.append(e.state());
    step([&] { e.penStroke(QPointF(20, 150), QPointF(120, 160)); });
    // The stroke drawn into the picture; undo replays the steps before.
    step([&] { e.manager()->flatten(); });
    step([&] { e.manager()->rotate(1); });
    step([&] { e.removeArea(QPointF(-10, -10), QPointF(60, 40)); });
    step([&] { e.manager()->addFilter(e.document->filters().value(1)); });
    step([&] { e.removeArea(QPointF(100, 200), QPointF(170, 230)); });
    QCOMPARE(states.size(), 11);
    // Every edit changed what is seen (the blur sequence as a whole).
    for (int i = 1; i < states.size(); ++i) {
        const State &before = states.at(i == 4 ? 2 : i - 1);
        const State &after = states.at(i);
        QVERIFY(i == 3 || after.picture != before.picture || after.penStrokes != before.penStrokes);
    }

    // Between the two strokes the layer shows the first one over the picture
    // with it: what undo gives there is checked against the redo that follows.
    for (int i = states.size() - 2; i >= 0; --i) {
        e.stack()->undo();
        if (states.at(i).picture.isNull())
            states[i] = e.state();
        compareState(e.state(), states.at(i), i);
        if (QTest::currentTestFailed())
            return;
    }
    for (int i = 1; i < states.size(); ++i) {
        e.stack()->redo();
        compareState(e.state(), states.at(i), i);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(!e.blur->isVisible());
}

void TestPictureUndo::filterUnderAFlatten()
{
    Editing e(QImage::Format_RGB32);
    const State opened = e.state();
    e.manager()->addFilter(e.document->filters().value(1));
    const State filtered = e.state();
    QVERIFY(filtered.picture != opened.picture);
    e.penStroke(QPointF(20, 150), QPointF(120, 160));
    const State stroked = e.state();
    // The flatten takes the filter and the stroke back and shows what they made.
    e.manager()->flatten();
    const State flattened = e.state();
    QCOMPARE(e.stack()->count(), 3);
    QCOMPARE(flattened.penStrokes, 0);

    // Its undo gives the filter and the stroke again, and the filter's undo
    // the picture opened, not the flattened one filtered.
    const QVector<State> states{opened, filtered, stroked, flattened};
    for (int i = 2; i >= 0; --i) {
        e.stack()->undo();
        compareState(e.state(), states.at(i), i);
        if (QTest::currentTestFailed())
            return;
    }
    for (int i = 1; i <= 3; ++i) {
        e.stack()->redo();
        compareState(e.state(), states.at(i), i);
        if (QTest::currentTestFailed())
            return;
    }
}

// Steps that keep the pictures they made give those very pictures back at
// each undo and redo: one rendered again would be a copy more in memory for
// as long as the step after it keeps the first one.
void TestPictureUndo::keptPicturesComeBackOverCycles()
{
    Editing e(QImage::Format_RGB32);
    e.manager()->addFilter(e.document->filters().value(1));
    e.enhance({{Enums::Exposure, 0.3f}, {Enums::Contrast, 0.2f}});
    e.manager()->addFilter(e.document->filters().value(2));
    e.enhance({{Enums::Saturation, -0.4f}});
    const int count = e.stack()->count();
    QCOMPARE(count, 5);

    // The picture first seen at each index; the top one is the last edit's.
    QVector<QImage> seen(count + 1);
    seen[count] = e.picture();
    auto check = [&](int index, int cycle) {
        const QImage shown = e.picture();
        if (seen.at(index).isNull()) {
            seen[index] = shown;
            return;
        }
        const QByteArray where = "index " + QByteArray::number(index) + " in cycle " + QByteArray::number(cycle);
        QVERIFY2(shown.cacheKey() == seen.at(index).cacheKey(), where.constData());
        QVERIFY2(shown == seen.at(index), where.constData());
    };
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int i = count - 1; i >= 0; --i) {
            e.stack()->undo();
            check(i, cycle);
            if (QTest::currentTestFailed())
                return;
        }
        for (int i = 1; i <= count; ++i) {
            e.stack()->redo();
            check(i, cycle);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// A preset keeps the picture it was last applied to while a step of the
// history can need it: once the step goes, or another picture opens, that
// whole picture goes too. The filter's redo after a preset let go of it is
// the picture it made.
void TestPictureUndo::presetLetsGoOfItsPicture()
{
    Editing e(QImage::Format_RGB32);
    GraphicsObject *preset = e.document->filters().value(1);
    auto kept = [preset] { return preset->value(QLatin1String("Original")).value<QImage>(); };
    e.manager()->addFilter(preset);
    const QImage filtered = e.picture();
    QVERIFY(!kept().isNull());
    e.stack()->undo();
    e.stack()->redo();
    QCOMPARE(e.picture().cacheKey(), filtered.cacheKey());

    // A step made after the filter's undo drops the filter from the history.
    e.stack()->undo();
    e.manager()->rotate(1);
    QVERIFY(kept().isNull());

    // Kept while the step is there, until another picture opens.
    e.stack()->undo();
    e.manager()->addFilter(preset);
    QVERIFY(!kept().isNull());
    e.document->openImage(QStringLiteral("/pictures/other.png"), e.picture().copy(), false);
    QVERIFY(kept().isNull());
}

int main(int argc, char **argv)
{
    EngineApplication app(argc, argv);
    TestPictureUndo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pictureundo.moc"
