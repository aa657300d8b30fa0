// The crop tool left and picked again, as a user walks it: a proportion
// chosen, another tool, the crop tool again; the panel shows the frame that
// is there, and a width typed then is what Apply crops to.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/sidebar.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/widgets/pespinbox.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/windows/cwindowmenu.h"

#include "../src/widgettest.h"

#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

namespace {

using namespace Road;

// At 16:9 and the full width of 1200 the frame is 1200 * 9 / 16 = 675 high, less than 900, so a
// chosen proportion shows in the height alone and can't be mistaken for the untouched picture.
const QSize kPictureSize(1200, 900);

QImage rootImage()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

// The cast gives null when the scene's control under this id is not a ControlCrop, so call it only
// once the crop tool has been picked.
ControlCrop *cropFrame()
{
    return qobject_cast<ControlCrop *>(document()->scene()->control(AbstractControl::ControlCropId));
}

} // namespace

class RoadCrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cropToolLeftAndPickedAgain();

private:
    void pickProportion(const QString &row);
    void typeWidth(int width);
    // Width comes first and height second, in the order findChildren gave the fields. Both at()
    // calls need m_fields filled, which the test does after the panel is visible.
    QSize shown() const { return QSize(m_fields.at(0)->value(), m_fields.at(1)->value()); }

    // Members go in reverse order, so the program is destroyed before the folder that its open
    // picture lies in.
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
    AbstractTool *m_panel = nullptr;
    QList<PESpinBox *> m_fields;
};

void RoadCrop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QImage picture(kPictureSize, QImage::Format_RGB32);
    picture.fill(QColor(90, 150, 210));
    QVERIFY(picture.save(m_dir.filePath("sky.png")));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
    openInEditor(*m_program, m_dir.filePath("sky.png"));
    // A failed check in a helper returns from that helper only, so the failure has to be looked up
    // here to stop the set-up.
    if (QTest::currentTestFailed())
        return;
    // value() gives null for a tool that the side bar has no panel for, hence the check below. The
    // pointer is borrowed from the side bar.
    m_panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Crop));
    QVERIFY(m_panel);
}

// Opens the combo's menu by a click and clicks the row whose text equals the given one exactly. It
// returns once the combo shows that row and the menu is gone, so that the next click can't land in
// the menu.
void RoadCrop::pickProportion(const QString &row)
{
    auto *combo = m_panel->findChild<CComboBase *>();
    QVERIFY(combo);
    WidgetTest::click(combo);
    QTRY_VERIFY(combo->menu()->isVisible());
    CButton *found = nullptr;
    for (CButton *candidate : combo->menu()->findChildren<CButton *>()) {
        if (candidate->text() == row)
            found = candidate;
    }
    QVERIFY(found);
    QTRY_VERIFY(found->isVisible());
    WidgetTest::click(found);
    QTRY_COMPARE(combo->currentText(), row);
    QTRY_VERIFY(!combo->menu()->isVisible());
}

void RoadCrop::typeWidth(int width)
{
    PESpinBox *field = m_fields.at(0);
    WidgetTest::click(field);
    QTRY_VERIFY(field->hasFocus());
    // Selecting everything makes the digits replace the old number. Without it, typing 800 would
    // add to the 1200 that is there.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(width));
    QTest::keyClick(field, Qt::Key_Return);
    // Return has to give up the focus too, which tells that the entry is finished before the
    // caller reads the fields.
    QTRY_VERIFY(!field->hasFocus());
}

void RoadCrop::cropToolLeftAndPickedAgain()
{
    QVERIFY(pickTool(m_program->page, HotKey::KI_Crop, Enums::Tool::Crop));
    QTRY_VERIFY(m_panel->isVisible());
    m_fields = m_panel->findChildren<PESpinBox *>();
    // shown() and typeWidth() index these fields, so the count is settled before either is called.
    QCOMPARE(m_fields.size(), 2);
    CButton *apply = buttonNamed(m_panel, QStringLiteral("Применить"));
    CButton *cancel = buttonNamed(m_panel, QStringLiteral("Отмена"));
    QVERIFY(apply && cancel);
    QCOMPARE(shown(), kPictureSize);

    pickProportion(QStringLiteral("16:9"));
    QCOMPARE(shown(), QSize(1200, 675));
    QTRY_VERIFY(apply->isEnabled());

    // The 16:9 frame is left without Apply or Cancel, so the switch of tools alone has to drop it.
    QVERIFY(pickTool(m_program->page, HotKey::KI_Hand, Enums::Tool::Hand));
    QTRY_VERIFY(!m_panel->isVisible());
    QVERIFY(pickTool(m_program->page, HotKey::KI_Crop, Enums::Tool::Crop));
    QTRY_VERIFY(m_panel->isVisible());

    // The frame is over the whole picture again, and the panel says so.
    QCOMPARE(cropFrame()->cropRect(), QRectF(QPointF(0, 0), kPictureSize));
    QCOMPARE(shown(), kPictureSize);
    QCOMPARE(m_panel->findChild<CComboBase *>()->currentText(), QStringLiteral("Произвольное"));
    // With the frame over the whole picture there is nothing to apply and nothing to take back.
    QVERIFY(!apply->isEnabled());
    QVERIFY(!cancel->isEnabled());
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadcrop-picked-again.png")));

    // A width typed now is free of the old proportion, and Apply crops to
    // what the fields show.
    typeWidth(800);
    // Had 16:9 still been in force, a width of 800 would have made the height 450. The height
    // staying at 900 proves that the proportion is gone.
    QCOMPARE(shown(), QSize(800, 900));
    QTRY_VERIFY(apply->isEnabled());
    WidgetTest::click(apply);
    QTRY_COMPARE(rootImage().size(), QSize(800, 900));
    // One undo step, the applied crop: the abandoned 16:9 frame must leave none.
    QCOMPARE(document()->commandManager()->mainStack()->count(), 1);
    const QStringList footer = texts(m_program->page->findChild<MainFooter *>());
    QVERIFY2(footer.contains("800x900"), qPrintable(footer.join(", ")));
    // After the crop the fields describe the new picture, and Apply is off again because the frame
    // covers all of it.
    QCOMPARE(shown(), QSize(800, 900));
    QVERIFY(!apply->isEnabled());
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadcrop-applied.png")));
}

ROAD_TEST_MAIN(RoadCrop)

#include "tst_roadcrop.moc"
