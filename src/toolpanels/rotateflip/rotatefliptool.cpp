/*
 * Routes the panel's buttons and angle slider to the document's command manager and to a preview
 * control on the canvas. setDocument makes the connections, and bindPreview finds the control then
 * or when a project is created. While the panel is active with a preview, the preview takes the
 * place of the picture, which showPicture hides until deactivate. The slider's angle feeds the
 * preview and the Apply button; straighten commits it and returns the slider to zero.
 */
#include "toolpanels/rotateflip/rotatefliptool.h"

#include "canvas/controls/rotatepreview.h"
#include "canvas/layers/graphicsframelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsrootitem.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A captioned row of two icon buttons.
QVBoxLayout *rotateFlipSection(QWidget *panel, CWidgetText **caption, CButton **first, const QString &firstIcon,
                               CButton **second, const QString &secondIcon)
{
    // The new widgets are handed back through caption, first and second, which must not be null.
    // The layout has no parent until the caller adds it to a column.
    QVBoxLayout *section = insetColumn(8);
    *caption = new CWidgetText(1078, panel);
    section->addWidget(*caption);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    *first = new CButton(1012, firstIcon, panel);
    *second = new CButton(1012, secondIcon, panel);
    row->addWidget(*first);
    row->addWidget(*second);
    section->addLayout(row);
    return section;
}

} // namespace

class RotateFlipTool::Private
{
public:
    QPointer<Document> document;
    QPointer<RotatePreview> rotatePreview;
    CWidgetText *titleLabel = nullptr;
    CWidgetText *rotateCaption = nullptr;
    CButton *rotateLeft = nullptr;
    CButton *rotateRight = nullptr;
    CWidgetText *flipCaption = nullptr;
    CButton *flipHorizontal = nullptr;
    CButton *flipVertical = nullptr;
    IntSelector *straightenSelector = nullptr;
    CButton *applyButton = nullptr;
};

RotateFlipTool::RotateFlipTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Flip, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    QVBoxLayout *column = header.layout;

    column->addLayout(rotateFlipSection(this, &d->rotateCaption, &d->rotateLeft, QStringLiteral(":/svg/rotate/left.svg"),
                                        &d->rotateRight, QStringLiteral(":/svg/rotate/right.svg")));
    column->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    column->addLayout(rotateFlipSection(this, &d->flipCaption, &d->flipHorizontal, QStringLiteral(":/svg/flip/horizon.svg"),
                                        &d->flipVertical, QStringLiteral(":/svg/flip/vertical.svg")));
    column->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    auto *straightenRow = new QHBoxLayout;
    straightenRow->setContentsMargins(20, 0, 20, 0);
    d->straightenSelector = new IntSelector(this);
    d->straightenSelector->setCenteredScale(1);
    d->straightenSelector->setMode(IntSelector::Degree);
    d->straightenSelector->setMinimum(-45);
    d->straightenSelector->setMaximum(45);
    straightenRow->addWidget(d->straightenSelector);
    column->addLayout(straightenRow);

    QVBoxLayout *buttons = insetColumn(4);
    d->applyButton = new CButton(11, QStringLiteral(":/svg/apply.svg"), this);
    // Off while the angle is 0; onAngleChanged switches it on for any other angle.
    d->applyButton->setEnabled(false);
    buttons->addWidget(d->applyButton);
    column->addLayout(buttons);
    column->addStretch();

    retranslate();
}

RotateFlipTool::~RotateFlipTool() = default;

void RotateFlipTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Поворот и отражение"));
    d->rotateCaption->setText(QStringLiteral("Повернуть"));
    d->flipCaption->setText(QStringLiteral("Отразить"));
    d->straightenSelector->setTitle(QStringLiteral("Выровнять горизонт"));
    d->applyButton->setText(QStringLiteral("Применить"));
}

QString RotateFlipTool::title() const
{
    return d->titleLabel->text();
}

void RotateFlipTool::setDocument(QObject *object)
{
    AbstractTool::setDocument(object);
    auto *document = qobject_cast<Document *>(object);
    if (!document)
        return;
    // To be reached once per document: the connections below are not unique, and a second set
    // would run each flip twice, which cancels itself out.
    d->document = document;
    bindPreview();
    connect(d->rotateLeft, &CButton::clicked, this, [this] { rotate(0); });
    connect(d->rotateRight, &CButton::clicked, this, [this] { rotate(1); });
    connect(d->straightenSelector, &IntSelector::valueChanged, this, &RotateFlipTool::onAngleChanged);
    // The handler goes through d->document instead of capturing the local pointer, so a destroyed
    // document is seen as null.
    connect(d->flipHorizontal, &CButton::clicked, this, [this] {
        if (d->document)
            d->document->commandManager()->flip(true, false);
    });
    connect(d->flipVertical, &CButton::clicked, this, [this] {
        if (d->document)
            d->document->commandManager()->flip(false, true);
    });
    connect(d->applyButton, &CButton::clicked, this, &RotateFlipTool::straighten);
    if (RenderEngine *scene = document->scene())
        connect(scene, &RenderEngine::doubleClicked, this, &RotateFlipTool::onDoubleClicked);
    connect(document, &Document::projectCreated, this, &RotateFlipTool::onProjectCreated);
}

void RotateFlipTool::activate()
{
    // Switched off directly as well, since a slider already at 0 may report no change and
    // onAngleChanged would then not run.
    d->applyButton->setEnabled(false);
    d->straightenSelector->setIntValue(0);
    // Without a preview the picture has to stay visible, or nothing would be shown in its place.
    if (!d->rotatePreview)
        return;
    d->rotatePreview->setVisible(true);
    showPicture(false);
}

void RotateFlipTool::deactivate()
{
    // The same test as in activate, which hid the picture only if there was a preview.
    if (!d->rotatePreview)
        return;
    d->rotatePreview->setVisible(false);
    showPicture(true);
}

void RotateFlipTool::bindPreview()
{
    // Can be called repeatedly: a preview already found is kept, and one that has been destroyed
    // reads as null and is looked up again.
    if (d->rotatePreview || !d->document || !d->document->scene())
        return;
    d->rotatePreview = qobject_cast<RotatePreview *>(d->document->scene()->control(AbstractControl::RotatePreviewId));
}

void RotateFlipTool::refreshPreview()
{
    if (d->rotatePreview)
        d->rotatePreview->setAngle(d->straightenSelector->value());
}

// The left button passes 0 and the right button 1; the value goes to the command manager
// unchanged.
void RotateFlipTool::rotate(int direction)
{
    if (!d->document)
        return;
    d->document->commandManager()->rotate(direction);
    // The angle already chosen is shown again on the turned picture.
    refreshPreview();
}

void RotateFlipTool::onAngleChanged(int angle)
{
    refreshPreview();
    // Tilts either way count, so -3 enables the button just as 3 does.
    d->applyButton->setEnabled(angle != 0);
}

void RotateFlipTool::straighten()
{
    if (!d->document)
        return;
    d->document->commandManager()->straighten();
    // Reset only after the command, which is passed no angle: the slider's change sets the
    // preview's angle to 0 and switches Apply off.
    d->straightenSelector->setIntValue(0);
}

void RotateFlipTool::onDoubleClicked()
{
    // The scene's signal stays connected while other panels are showing, so a double click counts
    // only when this one is visible and has an angle to apply.
    if (isVisible() && d->applyButton->isEnabled())
        emit d->applyButton->clicked();
}

void RotateFlipTool::onProjectCreated()
{
    // The preview is bound first because activate returns early without it. A project created
    // while this tool is current needs activate again, to zero the angle and hide the new picture.
    bindPreview();
    if (d->document && d->document->tool() == Enums::Tool::Flip)
        activate();
}

// The root item and the frame layer are switched together, so that no frame is left around a
// hidden picture; either may be absent.
void RotateFlipTool::showPicture(bool shown)
{
    RenderEngine *scene = d->document ? d->document->scene() : nullptr;
    if (!scene)
        return;
    if (GraphicsRootItem *root = scene->rootItem())
        root->setVisible(shown);
    if (GraphicsFrameLayer *frame = scene->frameLayer())
        frame->setVisible(shown);
}
