// The side bar as a user sees it in the main window at its default size: the
// panel of every tool of the tool bar whole, the layer list clean and its
// rows readable, and the colour pop-up of the colour rows beside the side bar.

#include "../../colordialogshown.h"
#include "../../toolpanels/editorprogram.h"

#include "dialogs/color/colorbutton.h"
#include "pages/editor/maintoolbar.h"
#include "pages/layers/layerview.h"
#include "toolpanels/shapes/drawtool.h"
#include "uilib/widgets/cbuttongroup.h"
#include "toolpanels/selectors/colorselector.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

using namespace EditorProgram;
using WidgetTest::shownColorDialog;

namespace {

SideBar *sideBar()
{
    return page()->findChild<SideBar *>();
}

CButton *toolButton(const QString &toolTip)
{
    for (CButton *button : page()->findChild<MainToolBar *>()->findChildren<CButton *>()) {
        if (button->property("Shortcut").isValid() && button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

// A button or label of the side bar that shows the text.
bool showsText(const QString &text)
{
    for (QWidget *widget : sideBar()->findChildren<QWidget *>()) {
        auto *button = qobject_cast<CButton *>(widget);
        auto *label = qobject_cast<CWidgetText *>(widget);
        if (widget->isVisible() && ((button && button->text() == text) || (label && label->text() == text)))
            return true;
    }
    return false;
}

// What a user reads or handles: buttons, texts, fields and sliders.
bool isControl(QWidget *widget)
{
    if (qobject_cast<QScrollBar *>(widget))
        return false;
    return qobject_cast<CButton *>(widget) || qobject_cast<CWidgetText *>(widget) || qobject_cast<QLineEdit *>(widget)
           || qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QAbstractSlider *>(widget);
}

QString describe(QWidget *widget)
{
    QString text;
    if (auto *button = qobject_cast<CButton *>(widget))
        text = button->text();
    else if (auto *label = qobject_cast<CWidgetText *>(widget))
        text = label->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), text);
}

// The visible controls of the side bar that are cut at the left or right by
// the side bar, the window or a scroll area on the way, and those whose text
// is elided. Scrolling down is the user's to do: heights are not checked.
QStringList damagedControls()
{
    QStringList damaged;
    for (QWidget *widget : sideBar()->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !isControl(widget))
            continue;
        for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            const int left = widget->mapTo(parent, QPoint(0, 0)).x();
            if (left < 0 || left + widget->width() > parent->width()) {
                damaged << describe(widget) + QStringLiteral(" cut by ") + parent->metaObject()->className();
                break;
            }
            if (parent->isWindow())
                break;
        }
        if (auto *button = qobject_cast<CButton *>(widget)) {
            // Painted now, also where the side bar would need scrolling.
            button->grab();
            if (button->isTextElided())
                damaged << describe(widget) + QStringLiteral(" elided");
        }
        auto *label = qobject_cast<CWidgetText *>(widget);
        if (label && label->elideMode() != Qt::ElideNone
            && label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            damaged << describe(widget) + QStringLiteral(" elided");
    }
    return damaged;
}

// The width the side bar asks for now, whatever its layouts have kept from
// before.
int wantedWidth()
{
    for (QLayout *layout : sideBar()->findChildren<QLayout *>())
        layout->invalidate();
    return sideBar()->sizeHint().width();
}

// After a click on the tool's button: the panel is shown with the text, and
// the side bar has taken the width it asks for.
bool shownWith(const QString &toolTip, const QString &text)
{
    CButton *button = toolButton(toolTip);
    if (!button || !button->isEnabled())
        return false;
    WidgetTest::click(button);
    return QTest::qWaitFor([text] {
        return showsText(text) && sideBar()->width() == sideBar()->sizeHint().width()
               && sideBar()->geometry().right() == sideBar()->parentWidget()->width() - 1;
    });
}

} // namespace

class TestSideBarPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void emptyLayerListIsClean();
    void panelsShowTheirControlsWhole_data();
    void panelsShowTheirControlsWhole();
    void layerNamesShowWithTheSelectTool();
    void shapesKeepOneWidth();
    void colourPopupBesideTheSideBar_data();
    void colourPopupBesideTheSideBar();

private:
    QTemporaryDir m_dir;
};

void TestSideBarPanels::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(page());
    // Not resized: the size the program gives a first run.
    QVERIFY(WidgetTest::showAndActivate(mainWindow()));
    QVERIFY(openPicture(m_dir));
}

void TestSideBarPanels::cleanup()
{
    if (ColorDialog *dialog = shownColorDialog())
        dialog->close();
}

void TestSideBarPanels::emptyLayerListIsClean()
{
    QVERIFY(shownWith("Выбор объектов", "Объекты не найдены"));
    auto *view = sideBar()->findChild<LayerView *>();
    QVERIFY(view && view->isVisible());
    auto *emptyText = view->findChild<CWidgetText *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(emptyText && emptyText->isVisible());
    const int textTop = emptyText->geometry().center().y() - emptyText->fontMetrics().height();
    QVERIFY(textTop > 8);

    // Above the text the list is empty: each line across it is of one colour
    // (the top one is the separator from the panel).
    const QImage shot = sideBar()->grab(QRect(view->mapTo(sideBar(), QPoint(0, 0)), view->size())).toImage();
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_DIR "/empty-layer-list.png")));
    for (int y = 0; y < textTop; ++y) {
        const QRgb background = shot.pixel(shot.width() - 1, y);
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != background)
                QFAIL(qPrintable(QStringLiteral("drawn at %1, %2").arg(x).arg(y)));
        }
    }
}

void TestSideBarPanels::panelsShowTheirControlsWhole_data()
{
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shownText");

    QTest::newRow("select") << "Выбор объектов" << "Выбор объектов";
    QTest::newRow("hand") << "Рука" << "Инструмент «Рука»";
    QTest::newRow("selection area") << "Инструмент «Область»" << "Инвертировать выделение";
    QTest::newRow("pen") << "Инструмент «Рисование»" << "Цвет";
    // Every activation starts with the arrow, the widest settings.
    QTest::newRow("shapes") << "Инструмент «Фигуры»" << "Размер стрелки";
    QTest::newRow("text") << "Инструмент «Текст»" << "Межбуквенный интервал";
    QTest::newRow("blur") << "Инструмент «Размытие»" << "Интенсивность размытия";
    QTest::newRow("add image") << "Добавить изображение" << "Стикеры";
    QTest::newRow("filters") << "Фильтры" << "Чёрно-белый";
    QTest::newRow("enhancement") << "Улучшить изображение" << "Автоматическое улучшение";
    QTest::newRow("collage") << "Конструктор коллажей" << "Ширина рамки";
    QTest::newRow("rotate and flip") << "Поворот и отражение" << "Выровнять горизонт";
    QTest::newRow("resize") << "Изменить размер" << "Сохранять соотношение сторон";
    QTest::newRow("crop") << "Обрезка" << "Соотношение сторон";
}

void TestSideBarPanels::panelsShowTheirControlsWhole()
{
    QFETCH(QString, toolTip);
    QFETCH(QString, shownText);
    CButton *button = toolButton(toolTip);
    QVERIFY(button);
    if (!button->isEnabled())
        QSKIP("The filter engine does not work here.");
    QVERIFY(shownWith(toolTip, shownText));
    // A panel borrowed by the side bar settles over a few turns of the event loop.
    QStringList damaged;
    QTRY_VERIFY2((damaged = damagedControls()).isEmpty(), qPrintable(damaged.join(QStringLiteral("; "))));
    QVERIFY(sideBar()->grab().save(QStringLiteral(SCREENSHOT_DIR "/side-bar-%1.png").arg(QTest::currentDataTag())));
}

void TestSideBarPanels::layerNamesShowWithTheSelectTool()
{
    QVERIFY(drawRectangle(QRectF(100, 100, 200, 150)));
    QVERIFY(typeText(QPointF(500, 300), QStringLiteral("Hello there, world")));
    QVERIFY(shownWith("Выбор объектов", "Rectangle 1"));
    clickEmptyCanvas(QPointF(700, 500));
    QTRY_VERIFY(!document()->selectedObject());
    QTRY_VERIFY(showsText("Hello ther..."));
    QStringList damaged;
    QTRY_VERIFY2((damaged = damagedControls()).isEmpty(), qPrintable(damaged.join(QStringLiteral("; "))));
    QVERIFY(sideBar()->grab().save(QStringLiteral(SCREENSHOT_DIR "/side-bar-layers.png")));
}

void TestSideBarPanels::shapesKeepOneWidth()
{
    QVERIFY(shownWith("Инструмент «Фигуры»", "Размер стрелки"));
    const int width = sideBar()->width();
    const struct {
        const char *name;
        Enums::DrawingType type;
    } shapes[] = {{"rectangle", Enums::RectangleDrawing},
                  {"ellipse", Enums::EllipseDrawing},
                  {"polygon", Enums::PolygonDrawing},
                  {"star", Enums::StarDrawing},
                  {"arrow", Enums::ArrowDrawing}};
    auto *group = sideBar()->findChild<DrawTool *>()->findChild<CButtonGroup *>();
    QVERIFY(group);
    // The shape buttons stay where the pointer is.
    for (const auto &shape : shapes) {
        CButton *button = group->buttonByData(QVariant::fromValue(shape.type));
        QVERIFY(button);
        WidgetTest::click(button);
        QTRY_COMPARE(document()->drawingType(), shape.type);
        QVERIFY2(wantedWidth() == width, shape.name);
        QCOMPARE(sideBar()->width(), width);
    }
}

void TestSideBarPanels::colourPopupBesideTheSideBar_data()
{
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shownText");

    QTest::newRow("pen") << "Инструмент «Рисование»" << "Цвет";
    QTest::newRow("selection area") << "Инструмент «Область»" << "Цвет фона";
    QTest::newRow("shapes") << "Инструмент «Фигуры»" << "Цвет заливки";
    QTest::newRow("text") << "Инструмент «Текст»" << "Цвет текста";
}

void TestSideBarPanels::colourPopupBesideTheSideBar()
{
    QFETCH(QString, toolTip);
    QFETCH(QString, shownText);
    QVERIFY(shownWith(toolTip, shownText));
    // The panel's first colour row.
    ColorSelector *row = nullptr;
    for (ColorSelector *selector : sideBar()->findChildren<ColorSelector *>()) {
        if (!row && selector->isVisible())
            row = selector;
    }
    QVERIFY(row);
    // The custom colour button is made before the palette's.
    ColorButton *custom = row->findChild<ColorButton *>();
    QVERIFY(custom && custom->isVisible());
    scrollTo(custom);

    WidgetTest::openColorDialogBeside(custom, sideBar());
    if (QTest::currentTestFailed())
        return;
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    QVERIFY(screen.save(QStringLiteral(SCREENSHOT_DIR "/colour-popup-%1.png").arg(QTest::currentDataTag())));
}

EDITOR_PICTURE_TEST_MAIN(TestSideBarPanels)
#include "tst_sidebarpanels.moc"
