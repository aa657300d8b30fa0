/*
 * Checks the retouch and smart eraser panels: their captions, the limits of their selectors, which
 * selectors the eraser shows in each mode, and that using the controls leaves the document's
 * history alone. Each test builds its own panels on the stack, without the editor page around
 * them, so no panel state passes between tests. Only the last test opens a picture and ties the
 * panels to its document.
 */
#include "document/commandmanager.h"
#include "document/document.h"
#include "toolpanels/retouch/retouchtool.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/smarteraser/smarterasertool.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"

#include "../pages/editor/editorapptest.h"

#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>

namespace {

// Which of the eraser's selectors show, by title.

int shownCount(SmartEraserTool *panel)
{
    int count = 0;
    // The panel itself is never shown, so isVisible() would be false throughout; isVisibleTo()
    // asks whether the selector would show if the panel did.
    for (IntSelector *selector : panel->findChildren<IntSelector *>())
        count += selector->isVisibleTo(panel) ? 1 : 0;
    return count;
}

bool brushShown(SmartEraserTool *panel)
{
    // The brush is taken to be the first selector in child order, so a selector created ahead of
    // it would break this, and an empty panel must not be passed.
    return panel->findChildren<IntSelector *>().first()->isVisibleTo(panel);
}

} // namespace

class TestRetouchEraser : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void eraserModeSteps_data();
    void eraserModeSteps();
    void controlsPushNothing();
};

void TestRetouchEraser::texts()
{
    RetouchTool retouch;
    SmartEraserTool eraser;
    QCOMPARE(retouch.title(), QString("Ретушь"));
    QCOMPARE(eraser.title(), QString("Умный ластик"));
    QCOMPARE(retouch.toolType(), Enums::Tool::Retouching);
    QCOMPARE(eraser.toolType(), Enums::Tool::SmartEraser);
    QStringList buttons;
    for (CButton *button : retouch.findChildren<CButton *>())
        buttons << button->text();
    for (const char *text : {"Устранение эффекта красных глаз", "Отбеливание зубов", "Удаление бликов"})
        QVERIFY2(buttons.contains(QString::fromUtf8(text)), text);
    QCOMPARE(retouch.findChildren<IntSelector *>().size(), 6);
    for (IntSelector *selector : retouch.findChildren<IntSelector *>()) {
        // Far below the range on purpose: -50 has to come back as -10, the lower limit, from each
        // selector.
        selector->setIntValue(-50);
        QCOMPARE(selector->value(), -10);
    }
    QCOMPARE(eraser.findChildren<IntSelector *>().at(2)->mode(), IntSelector::Percent);
}

void TestRetouchEraser::eraserModeSteps_data()
{
    QTest::addColumn<QVariantList>("steps");
    // One entry per step, read by the same index, so both lists of a row must be equally long.
    // Every row starts by hiding the brush, so that its return can be told from the opening state.
    QTest::addColumn<QList<bool>>("brushAfter");
    const QVariant smart = QVariant::fromValue(SmartEraserTool::SmartEraserType);
    const QVariant stamp = QVariant::fromValue(SmartEraserTool::StampEraserType);
    QTest::newRow("stamp and back") << QVariantList{stamp, smart, stamp} << QList<bool>{false, true, false};
    // An unknown number changes nothing; what is no number counts as the smart eraser.
    QTest::newRow("unknown number") << QVariantList{stamp, 7} << QList<bool>{false, false};
    QTest::newRow("no number") << QVariantList{stamp, QVariant(QPointF(1, 2))} << QList<bool>{false, true};
    // Here 1 acts as the stamp and hides the brush, and 0 brings it back.
    QTest::newRow("plain numbers") << QVariantList{1, 0} << QList<bool>{false, true};
}

void TestRetouchEraser::eraserModeSteps()
{
    QFETCH(QVariantList, steps);
    QFETCH(QList<bool>, brushAfter);

    SmartEraserTool panel;
    QVERIFY(brushShown(&panel));
    QCOMPARE(shownCount(&panel), 1);
    auto *group = panel.findChild<CButtonGroup *>();
    for (int i = 0; i < steps.size(); ++i) {
        // No button is passed: the mode has to come from the second argument alone. In the first
        // row the stamp hides the brush and leaves two selectors, then the smart eraser brings
        // back the one.
        emit group->toggled(nullptr, steps.at(i));
        QCOMPARE(brushShown(&panel), brushAfter.at(i));
        // Exactly one set: the brush alone, or the two stamp selectors.
        QCOMPARE(shownCount(&panel), brushAfter.at(i) ? 1 : 2);
    }
}

void TestRetouchEraser::controlsPushNothing()
{
    QTemporaryDir dir;
    QImage picture(QSize(80, 60), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save(dir.filePath("p.png")));
    Application::instance()->openImage(dir.filePath("p.png"), false);
    Document *document = Application::instance()->document();
    QVERIFY(document);
    // Starts the history from nothing, so the count of 0 at the end covers just what the panels
    // did.
    document->commandManager()->clear();

    RetouchTool retouch;
    SmartEraserTool eraser;
    // Both panels get the document before they are activated, and stay active together while the
    // controls are used.
    retouch.setDocument(document);
    eraser.setDocument(document);
    retouch.activate();
    eraser.activate();
    for (QWidget *panel : {static_cast<QWidget *>(&retouch), static_cast<QWidget *>(&eraser)}) {
        for (IntSelector *selector : panel->findChildren<IntSelector *>())
            selector->setIntValue(5);
        for (CButton *button : panel->findChildren<CButton *>())
            emit button->clicked();
    }
    // Lets work queued by the controls run before the history is counted.
    QTest::qWait(20);
    QCOMPARE(document->commandManager()->mainStack()->count(), 0);
    QVERIFY(!document->isModified());
}

EDITOR_APP_TEST_MAIN(TestRetouchEraser)

#include "tst_retoucheraser.moc"
