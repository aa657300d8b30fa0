/*
 * Turns a width and height, typed or taken from a preset, into one resize command on the document.
 * imageSize holds the picture's present size and is the base of the ratio, the centred crop and
 * the Apply button's state; onProjectCreated and onResized keep it current. The edit handlers
 * bring boxes, combo and preview into line, using silent setters so that they do not set each
 * other off. apply then sends the size with the preview's rectangle.
 */
#include "toolpanels/resize/resizeimagetool.h"

#include "app/resolution.h"
#include "canvas/controls/resizepreview.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsrootitem.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/widgets/pespinbox.h"
#include "toolpanels/widgets/sizefields.h"
#include "uilib/helpers/cbusycursor.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QVariant customSizeData(0);

// The type is tested first because QVariant::toInt also returns 0 for a type it cannot convert, so
// a preset's Resolution could pass for the custom entry on value alone.
bool isCustomSize(const QVariant &data)
{
    return data.userType() == QMetaType::Int && data.toInt() == 0;
}

} // namespace

class ResizeImageTool::Private
{
public:
    // QPointer turns null when its object is destroyed, so the panel can outlive the document and
    // the preview.
    QPointer<Document> document;
    QPointer<ResizePreview> preview;
    QSize imageSize;
    bool bound = false;

    CWidgetText *titleLabel = nullptr;
    CWidgetText *sizeCaption = nullptr;
    CComboBase *sizeCombo = nullptr;
    SizeFields *sizes = nullptr;
    PESpinBox *widthBox = nullptr;
    PESpinBox *heightBox = nullptr;
    CButton *keepRatio = nullptr;
    CButton *applyButton = nullptr;

    // Width over height, so 4000 x 3000 gives 1.333. Before any picture the default QSize has
    // height -1, and 1.0 keeps divisions by this value defined.
    double ratio() const
    {
        return imageSize.height() > 0 ? double(imageSize.width()) / imageSize.height() : 1.0;
    }
    bool isCustom() const { return isCustomSize(sizeCombo->currentData()); }
    void makeCustom()
    {
        if (!isCustom())
            sizeCombo->setCurrentData(customSizeData);
    }
    QSize spinSize() const { return QSize(widthBox->value(), heightBox->value()); }
};

ResizeImageTool::ResizeImageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Resize, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    header.layout->addLayout(body);

    QVBoxLayout *sizeSection = insetColumn(4);
    d->sizeCaption = new CWidgetText(1078, this);
    sizeSection->addWidget(d->sizeCaption);
    d->sizeCombo = new CComboBase(18, QSizePolicy::Preferred, 1, this);
    d->sizeCombo->addItem(customSizeData, QStringLiteral("Custom"));
    const QList<Resolution> presets = resolutionPresets();
    for (const Resolution &preset : presets)
        d->sizeCombo->addItem(QVariant::fromValue(preset), sizeText(preset));
    d->sizeCombo->setCurrentData(customSizeData);
    sizeSection->addWidget(d->sizeCombo);
    body->addLayout(sizeSection);
    body->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    d->sizes = new SizeFields(this);
    d->widthBox = d->sizes->widthBox();
    d->heightBox = d->sizes->heightBox();
    // One range, 30 to 10000, serves both boxes because both limits are square. Its lower end also
    // keeps updatePreview from dividing by zero.
    for (PESpinBox *box : {d->widthBox, d->heightBox})
        box->setRange(minimumSize().width(), maximumSize().width());
    body->addWidget(d->sizes);
    body->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    QHBoxLayout *switchRow = insetRow();
    d->keepRatio = new CButton(15, this);
    d->keepRatio->setIconPosition(Qt::RightEdge);
    d->keepRatio->setCheckable(true);
    d->keepRatio->setCheckedSilently(true);
    switchRow->addWidget(d->keepRatio);
    body->addLayout(switchRow);

    QVBoxLayout *applyRow = insetColumn(0);
    d->applyButton = new CButton(11, QStringLiteral(":/svg/apply.svg"), this);
    d->applyButton->setEnabled(false);
    applyRow->addWidget(d->applyButton);
    body->addLayout(applyRow);
    header.layout->addStretch();

    connect(d->sizeCombo, &CComboBase::itemClicked, this, &ResizeImageTool::onPresetClicked);
    connect(d->keepRatio, &CButton::toggled, this, &ResizeImageTool::onSwitchToggled);
    connect(d->widthBox, &CSpinBox::intValueChanged, this, &ResizeImageTool::onWidthEdited);
    connect(d->heightBox, &CSpinBox::intValueChanged, this, &ResizeImageTool::onHeightEdited);
}

ResizeImageTool::~ResizeImageTool() = default;

QSize ResizeImageTool::minimumSize()
{
    return QSize(30, 30);
}

QSize ResizeImageTool::maximumSize()
{
    return QSize(10000, 10000);
}

void ResizeImageTool::retranslate()
{
    d->sizeCombo->setItemText(customSizeData, QStringLiteral("Произвольный"));
    d->titleLabel->setText(QStringLiteral("Изменить размер"));
    d->sizeCaption->setText(QStringLiteral("Размер изображения"));
    d->sizes->retranslate();
    d->keepRatio->setText(QStringLiteral("Сохранять соотношение сторон"));
    d->applyButton->setText(QStringLiteral("Применить"));
}

QString ResizeImageTool::title() const
{
    return d->titleLabel->text();
}

void ResizeImageTool::setDocument(QObject *document)
{
    if (!document)
        return;
    AbstractTool::setDocument(document);
    auto *doc = qobject_cast<Document *>(document);
    if (!doc)
        return;
    // To be reached once per document: the connections below are not unique, so a second pass
    // would make one click on Apply run the command twice.
    d->document = doc;
    connect(doc, &Document::projectCreated, this, &ResizeImageTool::onProjectCreated);
    connect(d->applyButton, &CButton::clicked, this, &ResizeImageTool::apply);
    if (RenderEngine *scene = doc->scene())
        connect(scene, &RenderEngine::doubleClicked, this, &ResizeImageTool::onDoubleClicked);
    connect(doc, &Document::resized, this, [this](const QSize &size, bool) { onResized(size); });
}

void ResizeImageTool::activate()
{
    reset();
    if (!d->preview)
        return;
    d->preview->setVisible(true);
    if (RenderEngine *scene = d->document ? d->document->scene() : nullptr)
        d->preview->setTarget(scene->rootItem());
}

void ResizeImageTool::reset()
{
    // Filled silently, because the edit handlers would move the combo to the custom entry and work
    // out one side from the other while both are still being set.
    setSpinBoxValueSilently(d->widthBox, d->imageSize.width());
    setSpinBoxValueSilently(d->heightBox, d->imageSize.height());
    const Resolution size = Resolution::fromSize(d->imageSize);
    if (isResolutionPreset(size))
        d->sizeCombo->setCurrentDataSilently(QVariant::fromValue(size));
    else
        d->sizeCombo->setCurrentData(customSizeData);
    d->keepRatio->setChecked(true);
    d->applyButton->setEnabled(false);
    updatePreview();
}

void ResizeImageTool::updatePreview()
{
    if (!d->preview)
        return;
    QRectF rect(QPointF(0, 0), QSizeF(d->imageSize));
    // With the ratio kept, the whole picture is used. Otherwise one side stays full and the other
    // is cut: for a 4000 x 3000 picture, boxes of 1000 x 1000 give shape 1, below 1.333, so the
    // crop is 3000 x 3000 from x = 500. Boxes of 2000 x 1000 give shape 2, so it is 4000 x 2000
    // from y = 500.
    if (!d->keepRatio->isChecked()) {
        const double shape = double(d->widthBox->value()) / d->heightBox->value();
        QSizeF crop(d->imageSize);
        if (shape > d->ratio())
            crop.setHeight(std::floor(crop.width() / shape));
        else if (shape < d->ratio())
            crop.setWidth(std::floor(crop.height() * shape));
        rect = QRectF(QPointF((d->imageSize.width() - crop.width()) * 0.5, (d->imageSize.height() - crop.height()) * 0.5),
                      crop);
    }
    d->preview->setRectF(rect);
}

void ResizeImageTool::updateApplyState()
{
    d->applyButton->setEnabled(d->spinSize() != d->imageSize);
}

void ResizeImageTool::onProjectCreated(const QString &, const QSize &size)
{
    // Set before reset, which reads it. At the first project reset runs with no preview bound, so
    // activate, called after the lookup, gives the preview its rectangle.
    d->imageSize = size;
    reset();
    if (!d->bound) {
        d->bound = true;
        if (RenderEngine *scene = d->document->scene())
            d->preview = qobject_cast<ResizePreview *>(scene->control(AbstractControl::ResizePreviewId));
    }
    if (d->document->tool() == Enums::Tool::Resize)
        activate();
}

// The boxes keep their values: if the new size equals them Apply goes off, otherwise it is
// enabled.
void ResizeImageTool::onResized(const QSize &size)
{
    d->imageSize = size;
    updatePreview();
    updateApplyState();
}

void ResizeImageTool::onWidthEdited(int width)
{
    d->makeCustom();
    if (d->keepRatio->isChecked()) {
        const int height = qRound(width / d->ratio());
        // At either end of the range the other side gives way, so the ratio holds.
        if (height < minimumSize().height() || height > maximumSize().height()) {
            // A 4000 x 2000 picture has ratio 2: width 50 asks for height 25, so height becomes 30
            // and width 60. For a 2000 x 4000 picture, width 6000 asks for 12000, so the boxes end
            // at 5000 x 10000.
            const int limit = height < minimumSize().height() ? minimumSize().height() : maximumSize().height();
            setSpinBoxValueSilently(d->heightBox, limit);
            setSpinBoxValueSilently(d->widthBox, qRound(d->ratio() * limit));
        } else {
            setSpinBoxValueSilently(d->heightBox, height);
        }
    } else {
        updatePreview();
    }
    updateApplyState();
}

// Mirrors onWidthEdited with the width following: at ratio 2, height 8000 asks for 16000, so width
// stops at 10000 and height drops to 5000.
void ResizeImageTool::onHeightEdited(int height)
{
    d->makeCustom();
    if (d->keepRatio->isChecked()) {
        const int width = qRound(d->ratio() * height);
        if (width < minimumSize().width() || width > maximumSize().width()) {
            const int limit = width < minimumSize().width() ? minimumSize().width() : maximumSize().width();
            setSpinBoxValueSilently(d->widthBox, limit);
            setSpinBoxValueSilently(d->heightBox, qRound(limit / d->ratio()));
        } else {
            setSpinBoxValueSilently(d->widthBox, width);
        }
    } else {
        updatePreview();
    }
    updateApplyState();
}

void ResizeImageTool::onPresetClicked(const QVariant &data)
{
    if (d->isCustom())
        return;
    const Resolution preset = data.value<Resolution>();
    setSpinBoxValueSilently(d->widthBox, preset.width());
    setSpinBoxValueSilently(d->heightBox, preset.height());
    // Exact comparison works because equal fractions divide to the same double: a 1920 x 1080
    // picture matches a 1280 x 720 preset. A different shape switches the ratio off, so the crop
    // is shown.
    d->keepRatio->setChecked(d->ratio() == double(preset.width()) / preset.height());
    updatePreview();
    updateApplyState();
}

void ResizeImageTool::onSwitchToggled(bool checked)
{
    if (checked) {
        // The width leads: boxes of 1000 x 1000 on a 4000 x 3000 picture become 1000 x 750, which
        // may no longer be the preset named in the combo.
        d->makeCustom();
        setSpinBoxValueSilently(d->heightBox, qRound(d->widthBox->value() / d->ratio()));
    }
    updatePreview();
}

void ResizeImageTool::apply()
{
    if (!d->preview || !d->document)
        return;
    const QSize size = d->isCustom() ? d->spinSize() : d->sizeCombo->currentData().value<Resolution>().toSize();
    CBusyCursor busy;
    // The rectangle is measured on the picture before the resize, so the preview may be set to the
    // new size only after this call.
    d->document->commandManager()->resize(size, d->preview->previewRect().toRect());
    d->preview->setRect(QRect(QPoint(0, 0), size));
}

void ResizeImageTool::onDoubleClicked()
{
    // The scene stays connected while another panel is showing, hence the visibility test.
    // Emitting clicked takes the button's own path to apply.
    if (isVisible() && d->applyButton->isEnabled())
        emit d->applyButton->clicked();
}
