/*
 * Keeps the button group, the settings panel and the document on one shape. A click goes through
 * onShapeToggled to the panel and the document. A selection change comes in through
 * onSelectionChanged, which shows the selected object's shape or, with nothing selected, pushes
 * the checked shape back to the document. Both slots do nothing unless the document's current tool
 * is Draw.
 */
#include "toolpanels/shapes/drawtool.h"

#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/settingsarea.h"
#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

struct ShapeButtonEntry
{
    Enums::DrawingType type;
    const char *icon;
};

const ShapeButtonEntry shapeButtonEntries[] = {
    {Enums::ArrowDrawing, ":/svg/drawtools/arrow.svg"},
    {Enums::RectangleDrawing, ":/svg/drawtools/box.svg"},
    {Enums::EllipseDrawing, ":/svg/drawtools/ellipse.svg"},
    {Enums::PolygonDrawing, ":/svg/drawtools/polygon.svg"},
    {Enums::StarDrawing, ":/svg/drawtools/star.svg"},
};

// The buttons' data and the value looked up for a selected object are both built here, so both
// hold an Enums::DrawingType and not a plain int.
QVariant drawingTypeData(int type)
{
    return QVariant::fromValue(Enums::DrawingType(type));
}

} // namespace

class DrawTool::Private
{
public:
    QPointer<Document> document;
    DrawObjectSettings *settingsPanel = nullptr;
    CWidgetText *titleLabel = nullptr;
    CButtonGroup *shapeGroup = nullptr;
    QPointer<WorkplaceView> view;
    // Set while the panel itself sets the document's shape.
    bool settingShape = false;

    bool isCurrentTool() const { return document && document->tool() == Enums::Tool::Draw; }
};

DrawTool::DrawTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Draw, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0);
    d->titleLabel = header.label;

    auto *buttons = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(24, 16, 24, 16);
    buttonRow->setSpacing(4);
    d->shapeGroup = new CButtonGroup(1045, buttons);
    for (const ShapeButtonEntry &entry : shapeButtonEntries)
        buttonRow->addWidget(d->shapeGroup->addButton(drawingTypeData(entry.type), QString::fromLatin1(entry.icon)));
    header.layout->addWidget(buttons);
    header.layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    const SettingsArea area = makeSettingsArea(this);
    area.provider->setType(Enums::PolygonSetting);
    // The static cast checks nothing at run time: the provider must give a DrawObjectSettings for
    // this type.
    d->settingsPanel = static_cast<DrawObjectSettings *>(area.provider->panel(Enums::PolygonSetting));
    header.layout->addWidget(area.area);

    connect(d->shapeGroup, &CButtonGroup::toggled, this, &DrawTool::onShapeToggled);
    connect(d->settingsPanel, &AbstractSettings::changedValue, this, [this](QLatin1String key, const QVariant &value) {
        if (d->view && key == QLatin1String("Size"))
            d->view->setBrushSize(value.toInt());
    });

    retranslate();
}

DrawTool::~DrawTool() = default;

void DrawTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Фигуры»"));
}

QString DrawTool::title() const
{
    return d->titleLabel->text();
}

void DrawTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    d->document = qobject_cast<Document *>(document);
    if (!d->document)
        return;
    // The view is read only here, so one that the scene gets later is not picked up until the
    // document is set again.
    if (RenderEngine *scene = d->document->scene())
        d->view = scene->view();
    connect(d->document, &Document::selectedGraphicsObject, this, &DrawTool::onSelectionChanged);
}

void DrawTool::activate()
{
    // Checking the first button picks the arrow, the first entry of the table. The document is
    // still set explicitly below, because the button may have been checked already, or the tool
    // may not be current yet, and then onShapeToggled does nothing.
    const QList<QPointer<CButton>> buttons = d->shapeGroup->buttons();
    if (!buttons.isEmpty() && buttons.first())
        buttons.first()->setChecked(true);
    if (d->document) {
        // While the flag is set, a selection signal raised by setDrawingType does not make
        // onSelectionChanged set the type again. The rollback restores the earlier value at the
        // end of the block.
        const QScopedValueRollback<bool> setting(d->settingShape, true);
        bool ok = false;
        const int type = d->shapeGroup->checkedData().toInt(&ok);
        d->document->setDrawingType(Enums::DrawingType(ok ? type : Enums::ArrowDrawing));
    }
    if (d->view) {
        d->view->setCursorMode(1);
        d->view->setBrushSize(d->settingsPanel->values().value(QLatin1String("Size")).toInt());
    }
}

void DrawTool::deactivate()
{
    if (d->view)
        d->view->setCursorMode(0);
}

void DrawTool::onSelectionChanged()
{
    if (!d->isCurrentTool())
        return;
    GraphicsObject *object = d->document->selectedObject();
    d->settingsPanel->setObject(object);
    if (object) {
        // The check only mirrors the object here, so it moves silently: a toggled signal would run
        // onShapeToggled and change the document's drawing type.
        d->shapeGroup->setCheckedDataSilently(drawingTypeData(object->value(QLatin1String("DrawingType")).toInt()));
        return;
    }
    // A selected shape moved the check to its own shape: once it is let go,
    // the next drag draws the shape the panel shows.
    bool ok = false;
    const int checked = d->shapeGroup->checkedData().toInt(&ok);
    // For example, after an ellipse is let go while the document still draws arrows, the two types
    // differ and the ellipse goes to the panel and the document. If the checked data is no
    // integer, ok is false and nothing is pushed.
    if (!d->settingShape && ok && checked != d->document->drawingType()) {
        d->settingsPanel->setDrawingType(checked);
        d->document->setDrawingType(Enums::DrawingType(checked));
    }
}

void DrawTool::onShapeToggled(CButton *, const QVariant &data)
{
    if (!d->isCurrentTool())
        return;
    // Data that is no drawing type counts as the arrow.
    const int type = data.toInt();
    const QScopedValueRollback<bool> setting(d->settingShape, true);
    d->settingsPanel->setDrawingType(type);
    d->document->setDrawingType(Enums::DrawingType(type));
}
