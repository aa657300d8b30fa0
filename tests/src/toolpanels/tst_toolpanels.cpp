/*
 * Puts each tool panel through its life without an editor around it: built hidden and without a
 * document, given its texts, activated, deactivated and at last bound to a document. A table pairs
 * a factory with the class name, tool number and caption that one shared test function compares. A
 * second test places the hand panel in a narrow window and measures that its hint breaks into
 * lines instead of widening the panel. Labels are found by the number of their style type, so a
 * change of those numbers breaks the lookups.
 */
#include "toolpanels/addimage/additemtool.h"
#include "toolpanels/background/backgroundtool.h"
#include "toolpanels/blur/blurtool.h"
#include "toolpanels/collage/collagetool.h"
#include "toolpanels/crop/cropimagetool.h"
#include "toolpanels/enhancement/imageenhancementtool.h"
#include "toolpanels/filters/filtertool.h"
#include "toolpanels/hand/handtool.h"
#include "toolpanels/pen/drawpentool.h"
#include "toolpanels/resize/resizeimagetool.h"
#include "toolpanels/retouch/retouchtool.h"
#include "toolpanels/rotateflip/rotatefliptool.h"
#include "toolpanels/select/selectitemtool.h"
#include "toolpanels/selectionarea/selectionareatool.h"
#include "toolpanels/shapes/drawtool.h"
#include "toolpanels/smarteraser/smarterasertool.h"
#include "toolpanels/text/texttool.h"
#include "uilib/widgets/cwidgettext.h"

#include "../editorthemedtest.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using MakePanel = std::function<AbstractTool *()>;

// Turns a panel type into a value that a table row can hold. The panel is built when the returned
// function is called, so listing the rows builds none. The caller owns the result.
template<class Panel>
MakePanel maker()
{
    return [] { return new Panel; };
}

// Searches all descendants, not just direct children, and returns null when no label has the
// style, so callers check the result before reading it.
CWidgetText *titleLabel(QWidget *panel)
{
    for (CWidgetText *label : panel->findChildren<CWidgetText *>()) {
        if (label->styleType() == 1072)
            return label;
    }
    return nullptr;
}

} // namespace

// QTest keeps row values in QVariant, which needs the type declared as a meta-type. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(MakePanel)

class TestToolPanels : public QObject
{
    Q_OBJECT

private slots:
    void panels_data();
    void panels();
    void handHintWraps();
};

void TestToolPanels::panels_data()
{
    QTest::addColumn<MakePanel>("make");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("titleIsCaption");

    const auto row = [](const MakePanel &make, const char *name, Enums::Tool tool, const QString &caption,
                        bool titled) {
        // QTest checks each streamed value against its column's type, so the enum goes in as int.
        QTest::newRow(name) << make << QString(name) << int(tool) << caption << titled;
    };
    row(maker<SelectItemTool>(), "SelectItemTool", Enums::Tool::Select, "Выбор объектов", false);
    row(maker<HandTool>(), "HandTool", Enums::Tool::Hand, "Инструмент «Рука»", false);
    row(maker<SelectionAreaTool>(), "SelectionAreaTool", Enums::Tool::SelectionArea, "Инструмент «Область»", true);
    row(maker<DrawTool>(), "DrawTool", Enums::Tool::Draw, "Инструмент «Фигуры»", true);
    row(maker<ImageEnhancementTool>(), "ImageEnhancementTool", Enums::Tool::ImageEnhancement,
        "Улучшить изображение", true);
    row(maker<SmartEraserTool>(), "SmartEraserTool", Enums::Tool::SmartEraser, "Умный ластик", true);
    row(maker<AddItemTool>(), "AddItemTool", Enums::Tool::AddImage, "Добавить изображение", false);
    row(maker<BackgroundTool>(), "BackgroundTool", Enums::Tool::BackgroundChange, "Изменение фона", true);
    row(maker<RetouchTool>(), "RetouchTool", Enums::Tool::Retouching, "Ретушь", true);
    row(maker<FilterTool>(), "FilterTool", Enums::Tool::Filters, "Фильтры", true);
    row(maker<CropImageTool>(), "CropImageTool", Enums::Tool::Crop, "Обрезка", true);
    row(maker<RotateFlipTool>(), "RotateFlipTool", Enums::Tool::Flip, "Поворот и отражение", true);
    row(maker<ResizeImageTool>(), "ResizeImageTool", Enums::Tool::Resize, "Изменить размер", true);
    row(maker<TextTool>(), "TextTool", Enums::Tool::Text, "Инструмент «Текст»", true);
    row(maker<BlurTool>(), "BlurTool", Enums::Tool::Blur, "Инструмент «Размытие»", true);
    row(maker<CollageTool>(), "CollageTool", Enums::Tool::CollageMaker, "Конструктор коллажей", true);
    row(maker<DrawPenTool>(), "DrawPenTool", Enums::Tool::Pen, "Инструмент «Рисование»", true);
}

void TestToolPanels::panels()
{
    QFETCH(MakePanel, make);
    QFETCH(QString, className);
    QFETCH(int, tool);
    QFETCH(QString, caption);
    QFETCH(bool, titleIsCaption);

    // Declared before the panel and so destroyed after it. The panel leaves its parent's child
    // list when the pointer deletes it, which rules out a second deletion by the parent.
    QWidget parent;
    std::unique_ptr<AbstractTool> panel(make());
    panel->setParent(&parent);
    // Showing a parent also shows those children that were not hidden explicitly, so the next
    // check passes only for a panel that hid itself.
    parent.show();

    // Hidden and unbound, whatever the panel builds.
    QVERIFY(panel->isHidden());
    QVERIFY(!panel->document());
    QVERIFY(!panel->isStyled());
    QCOMPARE(int(panel->toolType()), tool);
    // The meta-object belongs to the nearest class with Q_OBJECT; a panel without the macro would
    // report its base class here.
    QCOMPARE(QString(panel->metaObject()->className()), className);

    // Built without texts.
    CWidgetText *label = titleLabel(panel.get());
    QVERIFY(label);
    panel->retranslate();
    QCOMPARE(label->text(), caption);
    // For HandTool the label reads «Рука» in its caption while title() must be empty; for
    // CropImageTool both give "Обрезка".
    QCOMPARE(panel->title(), titleIsCaption ? caption : QString());

    // Unbound panels may be activated; nothing else happens to them.
    panel->activate();
    panel->deactivate();
    QVERIFY(panel->isHidden());

    QObject document;
    panel->setDocument(&document);
    QCOMPARE(panel->document(), &document);
}

void TestToolPanels::handHintWraps()
{
    QWidget bar;
    auto *layout = new QVBoxLayout(&bar);
    auto *panel = new HandTool;
    // The layout makes the bar the panel's parent, so the panel is deleted with it.
    layout->addWidget(panel);
    panel->retranslate();
    // Panels start hidden, and a layout gives a hidden widget no room, so the panel has to be
    // shown by itself.
    panel->show();

    CWidgetText *hint = nullptr;
    for (CWidgetText *label : panel->findChildren<CWidgetText *>()) {
        if (label->styleType() == 1086)
            hint = label;
    }
    QVERIFY(hint);
    QVERIFY(hint->text().startsWith("Нажмите и удерживайте"));
    // Width of the whole hint on a single line in the label's own font, the yardstick for the
    // checks below.
    const int oneLine = QFontMetrics(hint->font()).horizontalAdvance(hint->text());
    bar.setFixedWidth(300);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The panel stays as narrow as the bar and the hint takes more lines.
    QVERIFY(oneLine > 300);
    QVERIFY(panel->width() <= 300);
    // One and a half lines lies between one line and two, so a little padding does not pass for a
    // second line: at 16 pixels a line the limit is 24, which two lines exceed with 32.
    QVERIFY(hint->height() > QFontMetrics(hint->font()).height() * 3 / 2);
    // A layout does not go below this hint. If it were as wide as the unbroken text, the bar could
    // not hold the panel.
    QVERIFY(panel->minimumSizeHint().width() < oneLine);
}

EDITOR_THEMED_TEST_MAIN(TestToolPanels)

#include "tst_toolpanels.moc"
