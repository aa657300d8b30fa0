/*
 * Lets the user put together a picture from a size, a colour and an optional background. These
 * choices live in Private; each handler changes them and ends in renderImage(), which drops the
 * full picture and draws only a small preview. The full one is composed on demand, by image() or
 * by done() with index 2, which copies it to the caller. Handlers set other controls silently, so
 * that a change made by code does not come back as one made by the user.
 */
#include "dialogs/newimagedialog.h"

#include "app/resolution.h"
#include "app/ui.h"
#include "dialogs/preview.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/widgets/pespinbox.h"
#include "uilib/helpers/cbusycursor.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgettext.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kNewImageMaxSide = 10000;
const QSize kNewImageStartSize(1920, 1080);
const QSize kNewImagePreviewSize(260, 160);
// From about this many pixels making the picture takes long enough to be seen.
const qint64 kNewImageBusyPixels = 4000 * 3000;
const char *const kNewImageLockIcon = ":/svg/lock.svg";
const char *const kNewImageUnlockIcon = ":/svg/unlock.svg";

// The combo's data for the custom item. Its type matters, not its value: isCustomSize() tells an
// int from a Resolution.
QVariant newImageCustomSize()
{
    return QVariant(0);
}

// The clipboard text names a picture file by its file URL on the first line;
// anything that is not a local file is left alone.
QString clipboardImagePath(const QString &text)
{
    // Several copied files are listed one to a line and the first is used; trimmed() also drops
    // the '\r' of a "\r\n" ending.
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!line.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QString();
    const QUrl url(line, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    // A folder or a file that is gone gives an empty path as well.
    return QFileInfo(path).isFile() ? path : QString();
}

// Null when the file cannot be decoded. `readable`, asked before decoding, tells only whether the
// format is recognised, so it can be true and the picture still null. The stored orientation is
// applied here, and the size later taken from the picture is therefore the upright one.
QImage readNewImageBackground(const QString &path, bool *readable = nullptr)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (readable)
        *readable = reader.canRead();
    return reader.read();
}

// A picture of `size` filled with `color`, `background` stretched over it;
// null when the memory for it or for the stretched background is not there,
// never a picture without its background.
QImage composeNewImage(const QSize &size, const QColor &color, const QImage &background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Null for an empty size too, not only when memory is short.
    if (image.isNull())
        return image;
    image.fill(color);
    if (background.isNull())
        return image;
    const QImage stretched = background.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (stretched.isNull())
        return QImage();
    // Drawn over the fill, so the colour shows through where the background is transparent.
    QPainter painter(&image);
    painter.drawImage(0, 0, stretched);
    return image;
}

// A spacing of -1, as the right column passes, leaves the gap to the style.
QVBoxLayout *newImageColumn(QWidget *column, int spacing)
{
    column->setMinimumWidth(260);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A layout without margins or parent, meant for nesting: the layout it is added to takes it over.
// A negative spacing keeps the default.
template<class Layout>
Layout *newImageRow(int spacing = -1)
{
    auto *row = new Layout;
    row->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        row->setSpacing(spacing);
    return row;
}

} // namespace

class NewImageDialog::Private
{
public:
    bool isCustomSize() const
    {
        const QVariant data = sizeCombo->currentData();
        return data.userType() != qMetaTypeId<Resolution>();
    }
    QSize fieldsSize() const { return QSize(widthField->value(), heightField->value()); }
    // Both fields change without their handlers. Otherwise setting the width would, with the lock
    // on, recompute the height from the old ratio before the new height is in.
    void showSize(const QSize &shown)
    {
        setSpinBoxValueSilently(widthField, shown.width());
        setSpinBoxValueSilently(heightField, shown.height());
    }

    // The picture at its full size, made only when it is asked for: a
    // change of the choices drops it and draws the preview at its own size.
    const QImage &composed()
    {
        // Kept until renderImage() clears it. After a failure the image stays null, so the next
        // call tries again.
        if (image.isNull() && !size.isEmpty())
            image = composeNewImage(size, color, backgroundImage);
        return image;
    }

    // Null while there is no background.
    QImage backgroundImage;
    QImage image;
    QColor color = Qt::transparent;
    // The size of the picture to make; empty while either field is 0, and then nothing can be
    // created.
    QSize size = kNewImageStartSize;
    // Belongs to the caller and must outlive the dialog. May be null: the picture is then not
    // handed over.
    QImage *result = nullptr;
    // Width divided by height while the proportion is locked, 0 while it is not. 1920 by 1080
    // gives about 1.778.
    double ratio = 0;

    CWidgetText *colorCaption = nullptr;
    ColorSelector *colorSelector = nullptr;
    Preview *preview = nullptr;
    CButton *chooseButton = nullptr;
    CButton *removeButton = nullptr;
    CWidgetText *sizeCaption = nullptr;
    CComboBase *sizeCombo = nullptr;
    CButton *lockButton = nullptr;
    CWidgetText *widthCaption = nullptr;
    CWidgetText *heightCaption = nullptr;
    PESpinBox *widthField = nullptr;
    PESpinBox *heightField = nullptr;
    CButton *backButton = nullptr;
    CButton *createButton = nullptr;
};

NewImageDialog::NewImageDialog(QImage *result, QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    // Closing deletes the object, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    d->result = result;

    CPanel *content = contentPanel();
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(32, 8, 32, 0);
    columns->setSpacing(16);

    auto *left = new QWidget(content);
    QVBoxLayout *leftLayout = newImageColumn(left, 16);
    d->colorCaption = new CWidgetText(1078, left);
    d->colorSelector = new ColorSelector(Qt::Horizontal, left);
    d->colorSelector->setSpacing(7);
    for (const QColor &c : {QColor(Qt::transparent), QColor(Qt::black), QColor(Qt::white)})
        d->colorSelector->addColor(c);
    d->colorSelector->setShowStrategy(CWindow::CenteredOnParent);
    d->colorSelector->setPipetteVisible(false);
    auto *colorBlock = newImageRow<QVBoxLayout>();
    colorBlock->addWidget(d->colorCaption);
    auto *colorRow = newImageRow<QHBoxLayout>(7);
    colorRow->addWidget(d->colorSelector);
    colorBlock->addLayout(colorRow);
    leftLayout->addLayout(colorBlock);

    d->preview = new Preview(left);
    d->preview->setFixedSize(kNewImagePreviewSize);
    d->preview->setAlignment(Qt::AlignCenter);
    d->preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *previewRow = newImageRow<QHBoxLayout>();
    previewRow->addWidget(d->preview);
    leftLayout->addLayout(previewRow);

    d->chooseButton = new CButton(1012, QStringLiteral(":/svg/maintools/add_image.svg"), left);
    d->removeButton = new CButton(1029, QStringLiteral(":/svg/remove.svg"), left);
    d->removeButton->hide();
    auto *fileRow = newImageRow<QHBoxLayout>();
    fileRow->addWidget(d->chooseButton);
    fileRow->addWidget(d->removeButton);
    leftLayout->addLayout(fileRow);
    leftLayout->addStretch();

    auto *right = new QWidget(content);
    QVBoxLayout *rightLayout = newImageColumn(right, -1);
    d->sizeCaption = new CWidgetText(1078, right);
    d->sizeCombo = new CComboBase(18, QSizePolicy::Preferred, 1, right);
    auto *sizeBlock = newImageRow<QVBoxLayout>(4);
    sizeBlock->addWidget(d->sizeCaption);
    sizeBlock->addWidget(d->sizeCombo);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    d->widthCaption = new CWidgetText(1078, right);
    d->heightCaption = new CWidgetText(1078, right);
    d->widthField = new PESpinBox(1063, right);
    d->heightField = new PESpinBox(1063, right);
    // 0 is allowed while typing; renderImage() disables the create button for as long as it
    // stands.
    for (PESpinBox *field : {d->widthField, d->heightField})
        field->setRange(0, kNewImageMaxSide);
    d->lockButton = new CButton(1052, QString::fromLatin1(kNewImageUnlockIcon), right);
    grid->addWidget(d->widthCaption, 0, 0);
    grid->addWidget(d->heightCaption, 0, 2);
    grid->addWidget(d->widthField, 1, 0);
    grid->addWidget(d->lockButton, 1, 1);
    grid->addWidget(d->heightField, 1, 2);
    sizeBlock->addLayout(grid);
    rightLayout->addLayout(sizeBlock);
    rightLayout->addStretch();

    columns->addWidget(left);
    columns->addWidget(right);

    d->backButton = new CButton(1014);
    // The first argument is the index that done() tells the buttons apart by: 2 creates the
    // picture.
    addButton(1, d->backButton, false, false);
    d->createButton = new CButton(11);
    addButton(2, d->createButton, false, false);

    // Added without a text; updateTexts() finds the item by its data and names it.
    d->sizeCombo->addItem(newImageCustomSize());
    const QList<Resolution> presets = resolutionPresets();
    for (const Resolution &preset : presets)
        d->sizeCombo->addItem(QVariant::fromValue(preset), sizeText(preset));
    // The custom item stays chosen unless the starting size is one of the presets.
    d->sizeCombo->setCurrentData(newImageCustomSize());
    const Resolution start = Resolution::fromSize(d->size);
    if (isResolutionPreset(start))
        d->sizeCombo->setCurrentData(QVariant::fromValue(start));
    d->showSize(d->size);
    d->colorSelector->setColor(d->color);

    // Runs before the signals are connected, so filling the controls starts no handler. A picture
    // on the clipboard replaces the starting size and locks its proportion; renderImage() follows
    // for the case that nothing was found.
    readClipboard();
    renderImage();

    connect(d->colorSelector, &ColorSelector::selected, this, &NewImageDialog::onColorSelected);
    connect(d->sizeCombo, &CComboBase::itemClicked, this, &NewImageDialog::onSizePresetClicked);
    connect(d->lockButton, &CButton::toggled, this, &NewImageDialog::onProportionLockToggled);
    connect(d->widthField, &CSpinBox::intValueChanged, this, &NewImageDialog::onWidthChanged);
    connect(d->heightField, &CSpinBox::intValueChanged, this, &NewImageDialog::onHeightChanged);
    connect(d->chooseButton, &CButton::clicked, this, &NewImageDialog::chooseBackgroundFile);
    connect(d->removeButton, &CButton::clicked, this, &NewImageDialog::removeBackgroundImage);
    updateTexts();
}

NewImageDialog::~NewImageDialog() = default;

void NewImageDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Создать новое изображение"));
    d->colorCaption->setText(QStringLiteral("Выберите цвет фона:"));
    d->chooseButton->setText(QStringLiteral("Выберите нужный файл"));
    d->removeButton->setToolTip(QStringLiteral("Удалить фон"));
    d->lockButton->setToolTip(QStringLiteral("Сохранять пропорции"));
    d->sizeCaption->setText(QStringLiteral("Размер изображения:"));
    d->sizeCombo->setItemText(newImageCustomSize(), QStringLiteral("Свой вариант"));
    d->widthCaption->setText(QStringLiteral("Ширина:"));
    d->heightCaption->setText(QStringLiteral("Высота:"));
    d->backButton->setText(QStringLiteral("Назад"));
    d->createButton->setText(QStringLiteral("Создать"));
}

void NewImageDialog::done(int index)
{
    if (index == 2) {
        // A size of 0 leaves "Создать" disabled; a picture too large for the
        // memory at hand is said so, and the user may choose a smaller one.
        if (d->size.isEmpty())
            return;
        // Widened to 64 bits before multiplying, so that a large size cannot overflow. 1920 * 1080
        // is about 2 million pixels and shows no busy cursor; 5000 * 3000 is 15 million, above the
        // limit of 12, and does.
        CBusyCursor busy(qint64(d->size.width()) * d->size.height() >= kNewImageBusyPixels);
        const QImage picture = d->composed();
        if (picture.isNull()) {
            if (Ui *ui = Ui::instance())
                ui->showCreateImageError(d->size);
            // Without the base's done() the dialog stays open with its choices kept.
            return;
        }
        // Written before the base's done(), which ends the dialog. With any other index the
        // caller's image is left as it was.
        if (d->result)
            *d->result = picture;
        CDialog::done(index);
        return;
    }
    CDialog::done(index);
}

QImage NewImageDialog::image() const
{
    return d->composed();
}

// The preview is the picture composed at the preview's size in the picture's
// proportions, so that a change costs the same at any size.
void NewImageDialog::renderImage()
{
    // Whoever changes the size, colour or background must come through here, or composed() would
    // go on returning the old picture.
    d->image = QImage();
    d->createButton->setEnabled(!d->size.isEmpty());
    if (d->size.isEmpty()) {
        d->preview->setPixmap(QPixmap());
        return;
    }
    // 1920 by 1080 in a 260 by 160 preview becomes 260 by 146. A very flat size such as 10000 by
    // 10 would round to a height of 0, which the lower bound of 1 prevents.
    const QSize shown = d->size.scaled(d->preview->size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    d->preview->setPixmap(QPixmap::fromImage(composeNewImage(shown, d->color, d->backgroundImage)));
}

// `picture` must not be null, as lockProportion() divides by its height; the callers check this.
// The dialog takes over the picture's size and proportion, so the background starts out
// unstretched.
void NewImageDialog::setBackgroundImage(const QImage &picture)
{
    d->backgroundImage = picture;
    d->size = picture.size();
    d->sizeCombo->setCurrentDataSilently(newImageCustomSize());
    d->showSize(d->size);
    lockProportion(d->size);
    d->removeButton->show();
    renderImage();
}

// The size and the lock stay as they are; only the picture goes.
void NewImageDialog::removeBackgroundImage()
{
    d->backgroundImage = QImage();
    renderImage();
    d->removeButton->hide();
}

// Checked at once, without the lock's own handler: the ratio is the size's
// even when the lock was on for another one.
void NewImageDialog::lockProportion(const QSize &size)
{
    d->lockButton->setCheckedSilently(true);
    d->lockButton->setIconName(kNewImageLockIcon);
    // The height must not be 0: callers pass the size of a non-null picture or of a checked
    // preset.
    d->ratio = double(size.width()) / size.height();
}

void NewImageDialog::onColorSelected(const QColor &color)
{
    d->color = color;
    renderImage();
}

void NewImageDialog::onSizePresetClicked(const QVariant &data)
{
    // Choosing the custom item changes nothing: the fields keep the size they show.
    if (d->isCustomSize())
        return;
    const Resolution preset = data.value<Resolution>();
    if (preset.width() <= 0 || preset.height() <= 0)
        return;
    d->showSize(preset.toSize());
    lockProportion(preset.toSize());
    // Read back from the fields, so that the size is what they show.
    d->size = d->fieldsSize();
    renderImage();
}

void NewImageDialog::onProportionLockToggled(bool checked)
{
    const QSize fields = d->fieldsSize();
    if (checked && !fields.isEmpty()) {
        d->lockButton->setIconName(kNewImageLockIcon);
        d->ratio = double(fields.width()) / fields.height();
        return;
    }
    // No proportion to keep while a side is 0.
    if (checked)
        d->lockButton->setCheckedSilently(false);
    // Reached when the lock is released and when it is refused. A ratio of 0 is what makes the two
    // field handlers leave the other side alone.
    d->lockButton->setIconName(kNewImageUnlockIcon);
    d->ratio = 0;
}

void NewImageDialog::onWidthChanged(int width)
{
    // A typed size is no longer the preset's, even if the numbers happen to match one.
    if (!d->isCustomSize())
        d->sizeCombo->setCurrentDataSilently(newImageCustomSize());
    // With 1920 by 1080 locked, a width of 1280 gives a height of 720. It is set silently because
    // the way back could alter what was typed: 1002 gives 564, and 564 would give 1003. A width of
    // 0 makes the height 0 too, but the ratio is kept, so typing 960 next gives 540.
    if (qAbs(d->ratio) > 1e-12)
        setSpinBoxValueSilently(d->heightField, qRound(width / d->ratio));
    d->size = d->fieldsSize();
    renderImage();
}

void NewImageDialog::onHeightChanged(int height)
{
    if (!d->isCustomSize())
        d->sizeCombo->setCurrentDataSilently(newImageCustomSize());
    // The reverse of onWidthChanged(): the width follows by multiplication, 720 giving 1280.
    if (qAbs(d->ratio) > 1e-12)
        setSpinBoxValueSilently(d->widthField, qRound(height * d->ratio));
    d->size = d->fieldsSize();
    renderImage();
}

void NewImageDialog::chooseBackgroundFile()
{
    Ui *ui = Ui::instance();
    if (!ui)
        return;
    const QString path = ui->getOpenImageFileName();
    // An empty path means no file was chosen.
    if (path.isEmpty())
        return;
    bool readable = false;
    const QImage picture = readNewImageBackground(path, &readable);
    // On either failure the user is told and the former background stays.
    if (!readable || picture.isNull()) {
        ui->showOpenFileError(path);
        return;
    }
    setBackgroundImage(picture);
}

void NewImageDialog::readClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QImage picture = clipboard->image();
    if (!picture.isNull())
        setBackgroundImage(picture);
    // A picture file named on the clipboard wins over a copied picture.
    const QString text = clipboard->text();
    // Text that names no existing local file ends here, and a picture set above remains.
    const QString path = text.isNull() ? QString() : clipboardImagePath(text);
    if (path.isEmpty())
        return;
    // A file that cannot be read is passed over without a message, since the user did not ask for
    // it here; the copied picture, if there was one, stays.
    const QImage file = readNewImageBackground(path);
    if (!file.isNull())
        setBackgroundImage(file);
}
