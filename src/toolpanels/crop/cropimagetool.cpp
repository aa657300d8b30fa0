/*
 * Keeps three things in step: the crop frame on the canvas, the two size fields, and the ratio
 * held by the combo and the lock. Values pushed into the fields from code are set silently, so
 * only a user's edit reaches onWidthEdited() or onHeightEdited() and from there the frame. The
 * combo and the lock drive each other through their signals, which is why some handlers use the
 * silent setters and others rely on the report. Nothing here touches the frame until
 * onProjectCreated() has found the crop control in the scene.
 */
#include "toolpanels/crop/cropimagetool.h"

#include "canvas/controls/abstractcontrol.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsrootitem.h"
#include "toolpanels/crop/aspectratio.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/widgets/pespinbox.h"
#include "toolpanels/widgets/sizefields.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString cropLockedIcon = QStringLiteral(":/svg/lock.svg");
const QString cropUnlockedIcon = QStringLiteral(":/svg/unlock.svg");
// Combo data of the two items that are no proportion.
constexpr int cropOriginalItem = 0;
constexpr int cropCustomItem = 1;
constexpr double cropRatioEpsilon = 1e-12;

// The type is checked first because toInt() on a variant holding a preset gives 0, which would
// pass for the Original item.
bool isCropItem(const QVariant &data, int item)
{
    return data.userType() == QMetaType::Int && data.toInt() == item;
}

} // namespace

class CropImageTool::Private
{
public:
    QList<AspectRatio> presets;
    // Width over height. It is used only while the lock is on, and is set anew by choosing a
    // preset or by turning the lock on.
    double ratio = 1.0;
    const QSize minimumSize{2, 2};
    // Both pointers turn null when their object is destroyed, so the handlers test them before
    // use.
    QPointer<ControlCrop> cropControl;
    QPointer<Document> document;

    CWidgetText *titleLabel = nullptr;
    CWidgetText *aspectCaption = nullptr;
    CComboBase *aspectCombo = nullptr;
    SizeFields *sizes = nullptr;
    PESpinBox *widthBox = nullptr;
    CButton *lockButton = nullptr;
    PESpinBox *heightBox = nullptr;
    CButton *cancelButton = nullptr;
    CButton *applyButton = nullptr;

    // Null when there is no control yet, or when the control's target is not a GraphicsItem.
    GraphicsItem *target() const
    {
        return cropControl ? qobject_cast<GraphicsItem *>(cropControl->target()) : nullptr;
    }

    // The fallback QSizeF() is Qt's invalid size, -1 by -1, and not an empty one.
    QSizeF itemSize() const
    {
        GraphicsItem *item = target();
        return item ? item->size() : QSizeF();
    }

    QSize values() const { return QSize(widthBox->value(), heightBox->value()); }

    // A reported change here would run the edit handlers and write the rounded numbers back into
    // the frame.
    void showValues(const QSize &size)
    {
        setSpinBoxValueSilently(widthBox, size.width());
        setSpinBoxValueSilently(heightBox, size.height());
    }

    // A lower maximum would clamp the value with a signal; the fields only show.
    void setMaxima(const QSize &size)
    {
        const QSignalBlocker width(widthBox);
        const QSignalBlocker height(heightBox);
        widthBox->setMaximum(size.width());
        heightBox->setMaximum(size.height());
    }

    // Both buttons go on and off together: on when the fields differ from the picture's size, off
    // when they match it or there is no target.
    void updateButtons()
    {
        GraphicsItem *item = target();
        const bool changed = item && QSizeF(values()) != item->rect().size();
        cancelButton->setEnabled(changed);
        applyButton->setEnabled(changed);
    }

    // The frame takes the fields' size about its centre, pushed back inside the picture.
    void applyValuesToFrame()
    {
        if (!cropControl)
            return;
        const QRectF current = cropControl->cropRect();
        QRectF r = current;
        r.setWidth(widthBox->value());
        r.setHeight(heightBox->value());
        // Setting the width and height keeps the top left corner, so the old centre has to be put
        // back before the edges are checked.
        r.moveCenter(current.center());

        // Take a picture 100 wide and a frame from 60 to 100, with its centre at 80. Typing a
        // width of 60 gives 50 to 110, which is 10 past the right edge, so dx is 10 and the frame
        // moves to 40 to 100. An overshoot on the left or the top gives a negative number, and the
        // same subtraction moves the frame the other way.
        const QRectF bounds(QPointF(0, 0), itemSize());
        double dx = 0;
        double dy = 0;
        if (r.left() < bounds.left())
            dx = r.left() - bounds.left();
        if (r.right() > bounds.right())
            dx = r.right() - bounds.right();
        if (r.top() < bounds.top())
            dy = r.top() - bounds.top();
        if (r.bottom() > bounds.bottom())
            dy = r.bottom() - bounds.bottom();
        if (std::abs(dx) > cropRatioEpsilon || std::abs(dy) > cropRatioEpsilon)
            r.moveCenter(r.center() - QPointF(dx, dy));

        cropControl->setCropRect(r);
        updateButtons();
    }
};

CropImageTool::CropImageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Crop, parent)
    , d(new Private)
{
    AspectRatio::registerMetaType();
    d->presets = {{1, 1}, {3, 2}, {4, 3}, {5, 4}, {16, 9}, {16, 10}, {2, 3}, {3, 4}, {4, 5}, {9, 16}, {10, 16}};

    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);

    QVBoxLayout *aspect = insetColumn(4);
    d->aspectCaption = new CWidgetText(1078, this);
    d->aspectCombo = new CComboBase(18, QSizePolicy::Preferred, 1, this);
    d->aspectCombo->addItem(cropOriginalItem, QStringLiteral("Original"));
    d->aspectCombo->addItem(cropCustomItem, QStringLiteral("Custom"));
    for (const AspectRatio &preset : qAsConst(d->presets))
        d->aspectCombo->addItem(QVariant::fromValue(preset),
                                QStringLiteral("%0:%1").arg(preset.width).arg(preset.height));
    // The panel starts with a free frame, which is the state of Custom with the lock off.
    d->aspectCombo->setCurrentDataSilently(cropCustomItem);
    aspect->addWidget(d->aspectCaption);
    aspect->addWidget(d->aspectCombo);
    body->addLayout(aspect);
    body->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    d->sizes = new SizeFields(this);
    d->widthBox = d->sizes->widthBox();
    d->heightBox = d->sizes->heightBox();
    // The edit handlers fall back to this same minimum when a locked ratio would make the other
    // side too small.
    d->widthBox->setMinimum(d->minimumSize.width());
    d->heightBox->setMinimum(d->minimumSize.height());
    d->lockButton = new CButton(1052, cropUnlockedIcon, d->sizes);
    d->lockButton->setCheckable(true);
    d->sizes->setMiddleWidget(d->lockButton);
    body->addWidget(d->sizes);
    body->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    QVBoxLayout *buttons = insetColumn(8);
    d->cancelButton = new CButton(1012, QStringLiteral(":/svg/cancel.svg"), this);
    d->applyButton = new CButton(11, QStringLiteral(":/svg/apply.svg"), this);
    d->cancelButton->setEnabled(false);
    d->applyButton->setEnabled(false);
    buttons->addWidget(d->cancelButton);
    buttons->addWidget(d->applyButton);
    body->addLayout(buttons);

    header.layout->addLayout(body);
    header.layout->addStretch();

    connect(d->lockButton, &CButton::toggled, this, &CropImageTool::onLockToggled);
    connect(d->aspectCombo, &CComboBase::currentDataChanged, this, &CropImageTool::onRatioChosen);
    connect(d->cancelButton, &CButton::clicked, this, &CropImageTool::onCancel);
    connect(d->applyButton, &CButton::clicked, this, &CropImageTool::onApply);
}

CropImageTool::~CropImageTool() = default;

void CropImageTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Обрезка"));
    d->aspectCaption->setText(QStringLiteral("Соотношение сторон"));
    d->sizes->retranslate();
    d->cancelButton->setText(QStringLiteral("Отмена"));
    d->applyButton->setText(QStringLiteral("Применить"));
    d->aspectCombo->setItemText(cropOriginalItem, QStringLiteral("Исходный"));
    d->aspectCombo->setItemText(cropCustomItem, QStringLiteral("Произвольное"));
}

QString CropImageTool::title() const
{
    return d->titleLabel->text();
}

// The size fields are connected here and not in the constructor, so edits have no effect before
// there is a document. A null document leaves the present one in place.
void CropImageTool::setDocument(QObject *document)
{
    if (!document)
        return;
    AbstractTool::setDocument(document);
    auto *doc = qobject_cast<Document *>(document);
    if (!doc)
        return;
    d->document = doc;
    connect(doc, &Document::projectCreated, this, &CropImageTool::onProjectCreated);
    if (RenderEngine *scene = doc->scene())
        connect(scene, &RenderEngine::doubleClicked, this, &CropImageTool::onDoubleClicked);
    connect(doc, &Document::resized, this, [this](const QSize &size, bool) { onPictureResized(size); });
    connect(d->widthBox, &CSpinBox::intValueChanged, this, &CropImageTool::onWidthEdited);
    connect(d->heightBox, &CSpinBox::intValueChanged, this, &CropImageTool::onHeightEdited);
}

// Does nothing before the control has been found; onProjectCreated() calls it again if the crop
// tool is the current one by then.
void CropImageTool::activate()
{
    if (!d->cropControl || !d->document || !d->document->scene())
        return;
    d->cropControl->setVisible(true);
    // The target has to be set before the limits, because itemSize() reads the size from the
    // control's target.
    d->cropControl->setTarget(d->document->scene()->rootItem());
    // The frame comes back over the whole picture and free of any ratio,
    // silently: the fields and the lock follow it, or an enabled Apply would
    // offer a frame that is no longer there.
    d->aspectCombo->setCurrentDataSilently(cropCustomItem);
    d->lockButton->setCheckedSilently(false);
    d->lockButton->setIcon(cropUnlockedIcon);
    // The limits go before the values, so that a limit left from a smaller picture or a preset
    // can't cut the new numbers down.
    d->setMaxima(d->itemSize().toSize());
    d->showValues(d->cropControl->cropRect().toRect().size());
    d->updateButtons();
}

void CropImageTool::onProjectCreated(const QString &, const QSize &size)
{
    // The control is looked up and connected once and then kept for later projects; connecting on
    // each project would run onFrameChanged() several times for one move.
    if (!d->cropControl && d->document->scene()) {
        d->cropControl = qobject_cast<ControlCrop *>(d->document->scene()->control(AbstractControl::ControlCropId));
        if (d->cropControl)
            connect(d->cropControl, &ControlCrop::changedRect, this, &CropImageTool::onFrameChanged);
    }
    d->setMaxima(size);
    d->showValues(size);
    // With another tool in use the frame must stay as it is, and activate() would show it.
    if (d->document->tool() == Enums::Tool::Crop)
        activate();
}

// The fields show whole pixels while the frame keeps its fractions, since the silent update
// doesn't write back to it.
void CropImageTool::onFrameChanged(const QRectF &rect)
{
    d->showValues(rect.toRect().size());
    d->updateButtons();
}

// With the lock on, the height follows the width: at 16:9 a width of 160 gives 90. A width of 2
// would give a height of 1, below the minimum, so the height becomes 2 and the width is worked out
// again from it as 4. The test against the tiny epsilon keeps a zero ratio out of the division.
void CropImageTool::onWidthEdited(int width)
{
    if (d->lockButton->isChecked() && std::abs(d->ratio) > cropRatioEpsilon) {
        const int height = qRound(width / d->ratio);
        if (height < d->minimumSize.height()) {
            setSpinBoxValueSilently(d->heightBox, d->minimumSize.height());
            setSpinBoxValueSilently(d->widthBox, qRound(d->heightBox->value() * d->ratio));
        } else {
            setSpinBoxValueSilently(d->heightBox, height);
        }
    }
    d->applyValuesToFrame();
}

// The same rule with the sides exchanged: at 9:16 a height of 2 would give a width of 1, so the
// width becomes 2 and the height 4.
void CropImageTool::onHeightEdited(int height)
{
    if (d->lockButton->isChecked() && std::abs(d->ratio) > cropRatioEpsilon) {
        const int width = qRound(height * d->ratio);
        if (width < d->minimumSize.width()) {
            setSpinBoxValueSilently(d->widthBox, d->minimumSize.width());
            setSpinBoxValueSilently(d->heightBox, qRound(d->widthBox->value() / d->ratio));
        } else {
            setSpinBoxValueSilently(d->widthBox, width);
        }
    }
    d->applyValuesToFrame();
}

// Runs for a choice in the combo and also when onLockToggled(), onCancel() or onPictureResized()
// moves the combo to Custom with a report.
void CropImageTool::onRatioChosen(const QVariant &data)
{
    if (!d->cropControl)
        return;
    const QSizeF item = d->itemSize();
    if (!isCropItem(data, cropOriginalItem) && !isCropItem(data, cropCustomItem)) {
        // Data that is neither a special item nor a proportion counts as the default 1:1.
        const AspectRatio preset = data.canConvert<AspectRatio>() ? data.value<AspectRatio>() : AspectRatio();
        d->ratio = preset.ratio();
        d->cropControl->setAspectRatio(d->ratio);
        // Finds the largest size of this ratio that fits the picture, by shortening one side. For
        // a 400 by 300 picture, 16:9 would need a width of 533, so the height drops to 225. At 1:1
        // the width of 400 would need a height of 400, so the width drops to 300.
        QSizeF size = item;
        if (size.height() * d->ratio > size.width())
            size.setHeight(size.width() / d->ratio);
        if (size.width() / d->ratio > size.height())
            size.setWidth(size.height() * d->ratio);
        // The limits are the fitted size and not the picture's, so with the ratio locked neither
        // field can ask for a frame larger than the picture.
        d->setMaxima(size.toSize());
        d->showValues(size.toSize());
        QRectF frame(QPointF(0, 0), size);
        frame.moveCenter(QRectF(QPointF(0, 0), item).center());
        d->cropControl->setCropRect(frame);
        // A lock already on reports nothing, and the buttons must follow the new frame.
        d->updateButtons();
        // If the lock was off, this runs onLockToggled(), which takes the ratio again from the
        // whole numbers in the fields. A 401 by 300 picture at 16:9 shows 401 by 226, so the ratio
        // held from then on is 401/226.
        d->lockButton->setChecked(true);
        return;
    }
    if (isCropItem(data, cropOriginalItem)) {
        // Unlocked without a report: the lock comes on again at once, and its
        // one report takes the picture's own ratio from the fields.
        d->lockButton->setCheckedSilently(false);
        const QSize size = item.toSize();
        d->setMaxima(size);
        d->showValues(size);
        d->cropControl->setCropRect(QRectF(QPointF(0, 0), QSizeF(size)));
        // A picture without height gives 0, the same value that unlocking passes to the control,
        // and avoids a division by zero.
        d->cropControl->setAspectRatio(item.height() > 0 ? item.width() / item.height() : 0.0);
        d->lockButton->setChecked(true);
    } else {
        // Reports only if the lock was on; onLockToggled() then frees the frame's ratio.
        d->lockButton->setChecked(false);
    }
    // A preset may have lowered the limits, so they go back to the whole picture.
    d->setMaxima(item.toSize());
}

void CropImageTool::onLockToggled(bool checked)
{
    if (checked) {
        d->lockButton->setIcon(cropLockedIcon);
        const QSize values = d->values();
        // A zero on either side gives no usable ratio. Unchecking runs this method again with
        // false, which brings the open lock icon back.
        if (values.width() == 0 || values.height() == 0) {
            d->lockButton->setChecked(false);
            return;
        }
        d->ratio = double(values.width()) / values.height();
        if (d->cropControl) {
            d->cropControl->setAspectRatio(d->ratio);
            d->applyValuesToFrame();
        }
        return;
    }
    d->lockButton->setIcon(cropUnlockedIcon);
    if (!d->cropControl)
        return;
    // This is not the silent setter: leaving a preset has to reach onRatioChosen(), which lifts
    // the preset's lower limits. The nested call unchecks a lock that is already off, so it
    // doesn't come round again.
    d->aspectCombo->setCurrentData(cropCustomItem);
    d->cropControl->setAspectRatio(0);
    d->applyValuesToFrame();
}

void CropImageTool::onCancel()
{
    // The combo goes first because leaving a preset unlocks the ratio and writes the fields into
    // the frame; the reset below must have the last word.
    d->aspectCombo->setCurrentData(cropCustomItem);
    if (!d->cropControl)
        return;
    d->cropControl->resetRect();
    d->showValues(d->cropControl->cropRect().toRect().size());
    d->updateButtons();
}

void CropImageTool::onApply()
{
    if (!d->cropControl || !d->target() || !d->document)
        return;
    // A frame that covers the whole picture, to the nearest pixel, would crop nothing, so no
    // command is issued.
    if (d->cropControl->cropRect().toRect() == QRectF(QPointF(0, 0), d->itemSize()).toRect())
        return;
    d->document->commandManager()->cropByControl();
    // The frame is read again after the command, and its size becomes both the values and the
    // limits of the fields.
    const QSize size = d->cropControl->cropRect().toRect().size();
    d->showValues(size);
    d->setMaxima(size);
    d->updateButtons();
}

// The scene's signal stays connected while other panels are open, so a double click counts only
// when this one is visible and Apply is on offer.
void CropImageTool::onDoubleClicked()
{
    if (isVisible() && d->applyButton->isEnabled())
        onApply();
}

// Runs on a resize made under another tool too, so the fields are already right when the panel
// opens.
void CropImageTool::onPictureResized(const QSize &size)
{
    if (!d->cropControl)
        return;
    d->cropControl->resetRect();
    d->aspectCombo->setCurrentData(cropCustomItem);
    d->setMaxima(size);
    d->showValues(size);
    // The fields are compared with the reported size and not through updateButtons(), so the
    // result doesn't depend on what the control's target is at that moment.
    const bool changed = d->values() != size;
    d->cancelButton->setEnabled(changed);
    d->applyButton->setEnabled(changed);
}
