// The history of a correction walked as a user walks it: the exposure slider
// dragged in the enhancement tool, the automatic correction, the select
// tool, then Ctrl+Z and Ctrl+Shift+Z; each index shows the picture it showed
// when it was first reached, in the document and on the canvas. Then two
// corrections, the turn tool, Ctrl+Z there and a turn: the turn is made of
// the picture that is left, and its undo gives that picture back.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "toolpanels/enhancement/imageenhancementtool.h"
#include "toolpanels/rotateflip/rotatefliptool.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"

#include "../src/widgettest.h"

#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

namespace {

using namespace Road;

const QSize kPictureSize(800, 500);
// Flat bands of dull colours: the correction stretches them, and the canvas
// shows each band's middle as one colour whatever its zoom.
const QRgb kBands[] = {qRgb(70, 80, 90), qRgb(110, 100, 95), qRgb(140, 130, 120), qRgb(160, 150, 170)};

QImage picture()
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    const int width = kPictureSize.width() / 4;
    for (int y = 0; y < kPictureSize.height(); ++y)
        for (int x = 0; x < kPictureSize.width(); ++x)
            image.setPixel(x, y, kBands[qMin(x / width, 3)]);
    return image;
}

QPointF bandMiddle(int band)
{
    return QPointF(kPictureSize.width() / 8.0 * (2 * band + 1), kPictureSize.height() / 2.0);
}

QUndoStack *history()
{
    return document()->commandManager()->mainStack();
}

// Whether the canvas shows the picture's colour in every band's middle.
bool canvasShows(const QImage &expected)
{
    WorkplaceView *view = WorkplaceView::instance();
    const QImage shown = view->viewport()->grab().toImage();
    for (int band = 0; band < 4; ++band) {
        const QColor want = expected.pixelColor(bandMiddle(band).toPoint());
        const QColor got = shown.pixelColor(view->mapFromScene(bandMiddle(band)));
        if (qAbs(want.red() - got.red()) > 2 || qAbs(want.green() - got.green()) > 2 || qAbs(want.blue() - got.blue()) > 2)
            return false;
    }
    return true;
}

} // namespace

class RoadHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void correctionsUndoneAndRedoneByKey();
    void turnAfterACorrectionUndoneFromTheTurnTool();

private:
    void typeKeys(Qt::KeyboardModifiers modifiers);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadHistory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(picture().save(m_dir.filePath("bands.png")));
    QVERIFY(picture().save(m_dir.filePath("bands again.png")));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
    openInEditor(*m_program, m_dir.filePath("bands.png"));
}

// Ctrl+Z, or with Shift Ctrl+Shift+Z, typed where the keyboard focus is.
void RoadHistory::typeKeys(Qt::KeyboardModifiers modifiers)
{
    // The window's keys reach it only while it is the active one.
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Z, modifiers);
}

void RoadHistory::correctionsUndoneAndRedoneByKey()
{
    const QImage opened = document()->rootImage();
    QCOMPARE(opened.size(), kPictureSize);
    QTRY_VERIFY(canvasShows(opened));

    QVERIFY(pickTool(m_program->page, HotKey::KI_Image_Enhancement, Enums::Tool::ImageEnhancement));
    auto *panel = m_program->page->findChild<ImageEnhancementTool *>();
    QVERIFY(panel);
    auto *exposure = captioned<IntSelector>(panel, QStringLiteral("Экспозиция"));
    QVERIFY(exposure);
    CSlider *bar = exposure->findChild<CSlider *>();
    QTRY_VERIFY(bar && bar->isVisible());
    dragHandle(bar, 0, 3, 1);
    QCOMPARE(exposure->value(), 3);
    QCOMPARE(history()->index(), 1);
    // What the canvas shows once the drag has ended.
    const QImage exposed = document()->shownRootImage();
    QVERIFY(exposed != opened);
    QTRY_VERIFY(canvasShows(exposed));

    CButton *automatic = buttonNamed(panel, QStringLiteral("Автоматическое улучшение"));
    QVERIFY(automatic && automatic->isVisible());
    WidgetTest::click(automatic);
    QTRY_COMPARE(history()->index(), 2);
    const QImage corrected = document()->rootImage();
    QVERIFY(corrected != exposed && corrected != opened);

    QVERIFY(pickTool(m_program->page, HotKey::KI_Select, Enums::Tool::Select));
    QCOMPARE(history()->index(), 2);
    QCOMPARE(document()->rootImage(), corrected);
    QTRY_VERIFY(canvasShows(corrected));

    const QImage expected[] = {opened, exposed, corrected};
    struct Move
    {
        Qt::KeyboardModifiers modifiers;
        int index;
    };
    const Move moves[] = {{Qt::ControlModifier, 1}, {Qt::ControlModifier, 0},
                          {Qt::ControlModifier | Qt::ShiftModifier, 1}, {Qt::ControlModifier | Qt::ShiftModifier, 2},
                          {Qt::ControlModifier, 1}};
    for (const Move &move : moves) {
        typeKeys(move.modifiers);
        QTRY_COMPARE(history()->index(), move.index);
        const QByteArray where = "at index " + QByteArray::number(move.index);
        QVERIFY2(document()->rootImage() == expected[move.index], where.constData());
        QTRY_VERIFY2(canvasShows(expected[move.index]), where.constData());
    }
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadhistory.png")));
}

void RoadHistory::turnAfterACorrectionUndoneFromTheTurnTool()
{
    // The corrections before are not kept: "Нет" to saving them.
    CDialog::setExecAnswer([](CDialog *) { return 1; });
    openInEditor(*m_program, m_dir.filePath("bands again.png"));
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(history()->count(), 0);
    const QImage opened = document()->rootImage();
    QTRY_VERIFY(canvasShows(opened));

    QVERIFY(pickTool(m_program->page, HotKey::KI_Image_Enhancement, Enums::Tool::ImageEnhancement));
    auto *panel = m_program->page->findChild<ImageEnhancementTool *>();
    QVERIFY(panel);
    QImage exposed;
    for (const QString &caption : {QStringLiteral("Экспозиция"), QStringLiteral("Контраст")}) {
        auto *selector = captioned<IntSelector>(panel, caption);
        QVERIFY(selector);
        CSlider *bar = selector->findChild<CSlider *>();
        QTRY_VERIFY(bar && bar->isVisible());
        dragHandle(bar, 0, 3, 1);
        QCOMPARE(selector->value(), 3);
        if (exposed.isNull())
            exposed = document()->shownRootImage();
    }
    QCOMPARE(history()->index(), 2);
    const QImage corrected = document()->shownRootImage();
    QVERIFY(exposed != opened && corrected != exposed);

    QVERIFY(pickTool(m_program->page, HotKey::KI_Rotate, Enums::Tool::Flip));
    QCOMPARE(document()->rootImage(), corrected);
    typeKeys(Qt::ControlModifier);
    QTRY_COMPARE(history()->index(), 1);
    QCOMPARE(document()->rootImage(), exposed);
    QTRY_VERIFY(canvasShows(exposed));

    // Turned right by the panel's button: the exposure stays in the picture.
    auto *turnPanel = m_program->page->findChild<RotateFlipTool *>();
    QVERIFY(turnPanel);
    CButton *right = turnPanel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly).value(1);
    QVERIFY(right && right->isVisible());
    WidgetTest::click(right);
    QTRY_COMPARE(history()->index(), 2);
    QTransform quarter;
    quarter.rotate(90);
    QCOMPARE(document()->rootImage(), exposed.transformed(quarter, Qt::FastTransformation));

    typeKeys(Qt::ControlModifier);
    QTRY_COMPARE(history()->index(), 1);
    QCOMPARE(document()->rootImage(), exposed);
    QTRY_VERIFY(canvasShows(exposed));
    typeKeys(Qt::ControlModifier);
    QTRY_COMPARE(history()->index(), 0);
    QCOMPARE(document()->rootImage(), opened);
    typeKeys(Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(history()->index(), 1);
    QCOMPARE(document()->rootImage(), exposed);
    QTRY_VERIFY(canvasShows(exposed));
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadhistory-turn.png")));
}

ROAD_TEST_MAIN(RoadHistory)

#include "tst_roadhistory.moc"
