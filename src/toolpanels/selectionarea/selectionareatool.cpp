/*
 * Builds the side-bar panel that steers the canvas's area-selection control, passing on the chosen
 * shape, the background colour and the request to invert. The constructor lays out the widgets,
 * fills in their texts and only then connects them. The handlers act on a control that is found
 * later: setDocument() has the document's projectCreated signal run bind(), which looks the
 * control up in the scene. The document and the control are held weakly, so a handler tests the
 * control before it calls it.
 */
#include "toolpanels/selectionarea/selectionareatool.h"

#include "canvas/controls/controlareaselection.h"
#include "canvas/renderengine.h"
#include "document/document.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/colorselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct SelectionShapeEntry
{
    const char *icon;
    Enums::SelectionType type;
};

// The magnet has no button of its own.
const SelectionShapeEntry selectionShapeEntries[] = {
    {":/svg/selectiontools/box.svg", Enums::RectangleSelection},
    {":/svg/selectiontools/ellipse.svg", Enums::EllipseSelection},
    {":/svg/selectiontools/lasso.svg", Enums::LassoSelection},
    {":/svg/selectiontools/straight_lasso.svg", Enums::PolygonalSelection},
};

} // namespace

class SelectionAreaTool::Private
{
public:
    // Neither object belongs to the panel. A QPointer turns null when its object is destroyed, and
    // the tests below rely on that.
    QPointer<Document> document;
    QPointer<ControlAreaSelection> areaControl;
    CWidgetText *titleLabel = nullptr;
    CButtonGroup *shapes = nullptr;
    CWidgetText *fillCaption = nullptr;
    ColorSelector *fill = nullptr;
    CButton *invertButton = nullptr;
};

SelectionAreaTool::SelectionAreaTool(QWidget *parent)
    : AbstractTool(Enums::Tool::SelectionArea, parent)
    , d(new Private)
{
    qRegisterMetaType<Enums::SelectionType>("Enums::SelectionType");

    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    QVBoxLayout *column = header.layout;

    QHBoxLayout *shapeRow = insetRow(4);
    d->shapes = new CButtonGroup(1045, this);
    for (const SelectionShapeEntry &entry : selectionShapeEntries) {
        CButton *button = d->shapes->addButton(QVariant::fromValue(entry.type), QString::fromLatin1(entry.icon));
        button->setParent(this);
        shapeRow->addWidget(button);
    }
    shapeRow->addStretch();
    // Done before toggled is connected below, so checking the starting shape does not call
    // onShapeChosen().
    d->shapes->setCheckedData(QVariant::fromValue(Enums::RectangleSelection));
    column->addLayout(shapeRow);
    column->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    QVBoxLayout *fillSection = insetColumn(0);
    d->fillCaption = new CWidgetText(1078, this);
    d->fill = new ColorSelector(Qt::Horizontal, this);
    d->fill->setSpacing(7);
    d->fill->addColor(Qt::transparent);
    d->fill->addColor(Qt::black);
    d->fill->addColor(Qt::white);
    fillSection->addWidget(d->fillCaption);
    fillSection->addWidget(d->fill);
    column->addLayout(fillSection);
    column->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    QVBoxLayout *invertSection = insetColumn(0);
    d->invertButton = new CButton(1012, QStringLiteral(":/svg/selectiontools/flip.svg"), this);
    invertSection->addWidget(d->invertButton);
    column->addLayout(invertSection);
    column->addStretch();

    // Needs the title, the caption and the invert button to exist already, since it sets their
    // texts without a null test.
    retranslate();

    connect(d->shapes, &CButtonGroup::toggled, this,
            [this](CButton *, const QVariant &data) { onShapeChosen(data); });
    connect(d->fill, &ColorSelector::selected, this, [this](const QColor &colour) {
        if (d->areaControl)
            d->areaControl->setBackgroundColor(colour);
    });
    connect(d->invertButton, &CButton::clicked, this, [this] {
        if (d->areaControl)
            d->areaControl->invertSelection();
    });
}

SelectionAreaTool::~SelectionAreaTool() = default;

void SelectionAreaTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Область»"));
    d->fillCaption->setText(QStringLiteral("Цвет фона"));
    d->invertButton->setText(QStringLiteral("Инвертировать выделение"));
}

QString SelectionAreaTool::title() const
{
    return d->titleLabel->text();
}

void SelectionAreaTool::setDocument(QObject *object)
{
    AbstractTool::setDocument(object);
    d->document = qobject_cast<Document *>(object);
    // A null object or one of another type leaves d->document null, and nothing is connected.
    // Otherwise the lookup waits for projectCreated; it is not tried here.
    if (d->document)
        connect(d->document, &Document::projectCreated, this, &SelectionAreaTool::bind);
}

// Does nothing while a control is bound, so a repeated projectCreated keeps it. Once that control
// has been destroyed the pointer is null, and the next signal looks it up again.
void SelectionAreaTool::bind()
{
    // The control starts as a transparent rectangle, as the panel does.
    if (d->areaControl || !d->document || !d->document->scene())
        return;
    // The cast gives null for a control of another type, and the handlers then do nothing.
    d->areaControl = qobject_cast<ControlAreaSelection *>(
        d->document->scene()->control(AbstractControl::ControlAreaSelectionId));
}

void SelectionAreaTool::onShapeChosen(const QVariant &data)
{
    // Data that cannot become a selection type, such as an invalid QVariant, falls back to the
    // rectangle.
    const int type = data.canConvert<Enums::SelectionType>() ? int(data.value<Enums::SelectionType>())
                                                             : int(Enums::RectangleSelection);
    if (d->areaControl)
        d->areaControl->setSelectionType(type);
}
