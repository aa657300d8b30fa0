/*
 * Checks the undo steps of collage editing with a real document, its command manager, the collage
 * panel and the scene's collage layer. The command manager keeps collage edits on a stack apart
 * from the main history, and its undo group passes undo and redo to whichever is active:
 * activating the panel selects the collage stack, deactivating it the main one. Tests mostly start
 * from a Collage01, which has a template chosen and no edits yet. They then edit through the
 * panel's selectors or by emitting the signals of a cell's picture, and compare layer, selectors
 * and stacks after undo and redo.
 */
#include "app/application.h"
#include "app/collagecatalogue.h"
#include "canvas/collage/collageitem.h"
#include "canvas/collage/pixmapshape.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "toolpanels/collage/collagetool.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/windows/cdialog.h"

#include "../../canvas/collage/collagetestpictures.h"
#include "../documentfixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoGroup>
#include <QUndoStack>
#include <QtTest>

namespace {

// Gives the full preview path, by which the panel identifies a template, for a bare name:
// "collage_01" matches a path ending in "/collage_01.png". An unknown name gives an empty string.
QString preview(const QString &name)
{
    for (const Collage::Setting &s : CollageCatalogue::collageSettings()) {
        if (QFileInfo(s.preview).baseName() == name)
            return s.preview;
    }
    return QString();
}

// A picture opened, the collage panel active with collage_01.
struct Collage01
{
    // The order matters: the panel needs its document before it is activated, and the layer is
    // read last because it exists only once the panel has been at work.
    Collage01()
    {
        tool.setDocument(&f.document);
        f.document.setTool(Enums::Tool::CollageMaker);
        tool.activate();
        tool.chooseTemplate(preview("collage_01"));
        layer = f.scene()->collageLayer();
    }

    CommandManager *commands() { return f.document.commandManager(); }
    QUndoStack *stack() { return commands()->collageStack(); }

    // Declared before the tool, so it is destroyed after it and the tool's document outlives the
    // tool.
    DocumentFixture f{QSize(600, 400)};
    CollageTool tool;
    // Belongs to the scene; only borrowed here.
    GraphicsCollageLayer *layer = nullptr;
};

} // namespace

class TestCollageCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void panelMakesTheLayerOnce();
    void frameChoiceFollowsTheTemplate_data();
    void frameChoiceFollowsTheTemplate();
    void addedPicture();
    void deletedRootPicture();
    void movedPicture();
    void widthChangesAreOneStep();
    void everyColourIsAStep();
    void pictureStepsNeedALayer();
    void stacksStayApart();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestCollageCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The two pictures have swapped sides, 300 x 200 and 200 x 300, so a cell's pixmap size shows
    // which one it holds.
    QVERIFY(collagePicture(QSize(300, 200), Qt::green, Qt::blue).save(file("one.png")));
    QVERIFY(collagePicture(QSize(200, 300), Qt::yellow, Qt::red).save(file("two.png")));
}

void TestCollageCommands::panelMakesTheLayerOnce()
{
    Collage01 c;
    QVERIFY(c.layer);
    QCOMPARE(c.layer->scene(), c.f.scene());
    QCOMPARE(c.commands()->undoGroup()->activeStack(), c.stack());
    // The document's picture is the root cell's.
    QCOMPARE(c.layer->cell(0)->imagePath(), QString("root"));
    QVERIFY(c.layer->cell(0)->hasPixmap());
    QCOMPARE(c.layer->rect(), QRectF(0, 0, 3264, 3264));

    c.tool.deactivate();
    QCOMPARE(c.commands()->undoGroup()->activeStack(), c.commands()->mainStack());
    c.tool.activate();
    // The same pointer as before: activating the panel again reuses the layer.
    QCOMPARE(c.f.scene()->collageLayer(), c.layer);
    QCOMPARE(c.commands()->undoGroup()->activeStack(), c.stack());

    // Back to no collage, the reset confirmed: the frame is black and 2 again, the edits are gone.
    c.layer->setColor(Qt::red);
    c.layer->setFrameWidth(9);
    // The colour and width above were set on the layer directly and left no step, so an empty
    // command stands for the edits that the reset must drop.
    c.stack()->push(new QUndoCommand);
    int asked = 0;
    CDialog::setExecAnswer([&asked](CDialog *) {
        ++asked;
        // The answer that confirms the reset.
        return 2;
    });
    c.tool.chooseTemplate(CollageCatalogue::defaultCollageSetting().preview);
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(asked, 1);
    QCOMPARE(c.layer->frameColor(), QColor(Qt::black));
    QCOMPARE(c.layer->frameWidth(), 2);
    // The panel's selector has to follow the layer back to 2.
    QCOMPARE(c.tool.findChild<IntSelector *>()->value(), 2);
    QCOMPARE(c.stack()->count(), 0);
}

void TestCollageCommands::frameChoiceFollowsTheTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("no collage") << "none_collage" << false;
    QTest::newRow("collage_01") << "collage_01" << true;
    QTest::newRow("collage_10") << "collage_10" << true;
    QTest::newRow("collage_12") << "collage_12" << false;
    QTest::newRow("collage_13") << "collage_13" << false;
}

void TestCollageCommands::frameChoiceFollowsTheTemplate()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);

    Collage01 c;
    // Gives the change of template something to drop; without it the count of 0 at the end would
    // prove nothing.
    c.stack()->push(new QUndoCommand);
    // The row without a collage uses the catalogue's default setting instead of a lookup by name.
    const QString path = name == "none_collage" ? CollageCatalogue::defaultCollageSetting().preview : preview(name);
    // Going back to no collage after edits is confirmed first.
    CDialog::setExecAnswer([](CDialog *) { return 2; });
    c.tool.chooseTemplate(path);
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(c.tool.currentSetting().preview, path);
    QCOMPARE(c.layer->setting().preview, path);
    QCOMPARE(c.tool.findChild<IntSelector *>()->isEnabled(), enabled);
    QCOMPARE(c.tool.findChild<ColorSelector *>()->isEnabled(), enabled);
    // Another template drops the collage edits.
    QCOMPARE(c.stack()->count(), 0);
}

void TestCollageCommands::addedPicture()
{
    Collage01 c;
    // Emitted in place of the user's choice of a file for this cell.
    emit c.layer->cell(2)->picture()->addImage(file("one.png"));
    QCOMPARE(c.stack()->count(), 1);
    QVERIFY(c.layer->cell(2)->hasPixmap());
    QCOMPARE(c.layer->cell(2)->imagePath(), file("one.png"));
    QCOMPARE(c.layer->cell(2)->pixmap().size(), QSize(300, 200));

    // Undone through the group, not the stack, which also shows that the group points at the
    // collage stack.
    c.commands()->undoGroup()->undo();
    QVERIFY(!c.layer->cell(2)->hasPixmap());
    c.commands()->undoGroup()->redo();
    QVERIFY(c.layer->cell(2)->hasPixmap());
    // The main history got nothing.
    QCOMPARE(c.commands()->mainStack()->count(), 0);
}

void TestCollageCommands::deletedRootPicture()
{
    Collage01 c;
    // Copies of a pixmap share this key, so an equal key after undo means the very same picture
    // came back, not one loaded anew.
    const qint64 root = c.layer->rootPixmap().cacheKey();
    // Has to come first: the deletion acts on whichever cell is hovered.
    emit c.layer->cell(0)->picture()->hoverEnter();
    c.layer->deleteHoveredImage();
    QCOMPARE(c.stack()->count(), 1);
    QVERIFY(!c.layer->cell(0)->hasPixmap());

    c.stack()->undo();
    QCOMPARE(c.layer->cell(0)->pixmap().cacheKey(), root);
    c.stack()->redo();
    QVERIFY(!c.layer->cell(0)->hasPixmap());
}

void TestCollageCommands::movedPicture()
{
    Collage01 c;
    // Filling a cell directly leaves no undo step, so the count of 1 below is the move alone.
    c.layer->setCellImage(1, file("one.png"));
    c.layer->setCellImage(3, file("two.png"));
    // Moving to an occupied cell swaps the two: one.png goes from cell 1 to 3 and two.png from 3
    // to 1, in a single step. Path and pixmap have to travel together, so both are checked.
    emit c.layer->cell(3)->picture()->moveIndex(1);
    QCOMPARE(c.stack()->count(), 1);
    QCOMPARE(c.layer->cell(3)->imagePath(), file("one.png"));
    QCOMPARE(c.layer->cell(3)->pixmap().size(), QSize(300, 200));
    QCOMPARE(c.layer->cell(1)->imagePath(), file("two.png"));

    c.stack()->undo();
    QCOMPARE(c.layer->cell(1)->imagePath(), file("one.png"));
    QCOMPARE(c.layer->cell(1)->pixmap().size(), QSize(300, 200));
    QCOMPARE(c.layer->cell(3)->imagePath(), file("two.png"));
    QCOMPARE(c.layer->cell(3)->pixmap().size(), QSize(200, 300));
}

void TestCollageCommands::widthChangesAreOneStep()
{
    Collage01 c;
    auto *width = c.tool.findChild<IntSelector *>();
    QCOMPARE(width->value(), 2);
    // Width changes in a row merge into one step: after 2, 5 and 9, undo goes straight back to 2
    // and redo straight to 9, without stopping at 5.
    width->setIntValue(5);
    width->setIntValue(9);
    QCOMPARE(c.layer->frameWidth(), 9);
    QCOMPARE(c.layer->pen().width(), 9);
    QCOMPARE(c.stack()->count(), 1);

    c.stack()->undo();
    QCOMPARE(c.layer->frameWidth(), 2);
    // Undo must also update the selector, or the panel would show a width that the frame no longer
    // has.
    QCOMPARE(width->value(), 2);
    c.stack()->redo();
    QCOMPARE(c.layer->frameWidth(), 9);
    QCOMPARE(width->value(), 9);
}

void TestCollageCommands::everyColourIsAStep()
{
    Collage01 c;
    auto *color = c.tool.findChild<ColorSelector *>();
    for (const QColor &chosen : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        color->setColor(chosen);
        // The signal reports the choice. Three rounds give three steps, so setting the selector's
        // colour adds none of its own, and unlike widths the colours do not merge.
        emit color->selected(chosen);
    }
    QCOMPARE(c.stack()->count(), 3);
    QCOMPARE(c.layer->frameColor(), QColor(Qt::blue));
    c.stack()->undo();
    QCOMPARE(c.layer->frameColor(), QColor(Qt::green));
    QCOMPARE(color->color(), QColor(Qt::green));
    // Undoes the two steps that are left, red and green, in one go, back to the initial black.
    c.stack()->setIndex(0);
    QCOMPARE(c.layer->frameColor(), QColor(Qt::black));
    QCOMPARE(c.layer->pen().color(), QColor(Qt::black));
}

void TestCollageCommands::pictureStepsNeedALayer()
{
    // No panel is used here, so the scene has no collage layer and the three calls below must
    // leave the stack empty.
    DocumentFixture f;
    CommandManager *commands = f.document.commandManager();
    commands->addCollageItem(0, file("one.png"));
    commands->removeCollageItem(0, "root");
    commands->moveCollageItem(0, 1);
    QCOMPARE(commands->collageStack()->count(), 0);
}

void TestCollageCommands::stacksStayApart()
{
    Collage01 c;
    GraphicsObject *root = c.f.document.rootObject();
    c.tool.deactivate();
    // Made while the panel is inactive; this is the one step on the main stack.
    c.commands()->changeProperty(root, QLatin1String("Opacity"), 50);
    c.tool.activate();
    c.layer->setCellImage(1, file("one.png"));
    emit c.layer->cell(2)->picture()->moveIndex(1);
    // One step on each stack from here on, so an undo that reaches the wrong one shows in its
    // index.
    QCOMPARE(c.stack()->count(), 1);

    // Leaving the collage maker, undo acts on the picture's history only.
    c.tool.deactivate();
    c.commands()->undoGroup()->undo();
    QCOMPARE(c.commands()->mainStack()->index(), 0);
    QCOMPARE(c.stack()->index(), 1);
    // Puts the main stack back at 1, so that the last check can tell whether the collage undo
    // touched it.
    c.commands()->undoGroup()->redo();

    // In the collage maker, on the collage edits only.
    c.tool.activate();
    c.commands()->undoGroup()->undo();
    QCOMPARE(c.stack()->index(), 0);
    QCOMPARE(c.commands()->mainStack()->index(), 1);
}

// Written out because the tests run under the program's own Application class.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestCollageCommands"));
    TestCollageCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_collagecommands.moc"
