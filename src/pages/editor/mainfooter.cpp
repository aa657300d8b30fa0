/*
 * Lays out the bar's buttons, labels and zoom slider and turns what the user does with them into
 * signals, while the setters bring the editor's state back in. Folder steps run through a
 * carousel: it reports a new path, fileChanged goes out, and then the carousel is compared with
 * the document's own path. Zoom passes both ways through one pair of conversions between slider
 * value and scale, silent on the way in so that it does not echo. Hot keys emit the matching
 * button's clicked signal, so key and mouse share one path.
 */
#include "pages/editor/mainfooter.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/ui.h"
#include "document/document.h"
#include "pages/gallery/carousel/filecarouselhandler.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The slider stands for 5 % to 1000 %; a view outside keeps the slider at its end.
const double minimumPercent = 5;
const double maximumPercent = 1000;
const int minimumSliderValue = 1;
const int maximumSliderValue = 100;

// The returned layout has no parent yet; the caller must add it to another layout, which then owns
// it.
QHBoxLayout *row(int spacing, const QList<QWidget *> &widgets)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return layout;
}

} // namespace

const double MainFooter::zoomStepSize = 0.1;

// The widgets are created with the footer or fileBox as parent, so Qt's object tree deletes them
// and this class needs no clean-up.
class MainFooter::Private
{
public:
    CButton *infoButton = nullptr;
    CWidgetText *percentLabel = nullptr;
    CSlider *zoomSlider = nullptr;
    CButton *removeButton = nullptr;
    CButton *previousButton = nullptr;
    CButton *nextButton = nullptr;
    CButton *handButton = nullptr;
    CButton *zoomInButton = nullptr;
    CButton *zoomOutButton = nullptr;
    CButton *fitButton = nullptr;
    CButton *actualSizeButton = nullptr;
    CWidgetText *fileNameLabel = nullptr;
    CWidgetText *sizeLabel = nullptr;
    CButton *libraryButton = nullptr;
    QWidget *fileBox = nullptr;
    // Its current path can differ from the document's while an open is under way;
    // keepCarouselOnOpenFile() brings the two together again.
    FileCarouselHandler *carousel = nullptr;

    QMap<int, CButton *> hotkeyButtons;
};

MainFooter::MainFooter(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    d->fileBox = new QWidget(this);
    d->infoButton = new CButton(1051, QStringLiteral(":/svg/info.svg"), d->fileBox);
    d->percentLabel = new CWidgetText(7, this);
    d->percentLabel->setMinimumWidth(44);
    // arg() fills the lowest-numbered marker, here %0, and the last % stays as text, which gives
    // "100%".
    d->percentLabel->setText(QStringLiteral("%0%").arg(100));
    d->zoomSlider = new CSlider(37, Qt::Horizontal, this);
    d->zoomSlider->setRange(minimumSliderValue, maximumSliderValue);
    d->zoomSlider->setSingleStep(1);
    // The slider is connected further down, so this start value sends no zoomChanged.
    d->zoomSlider->setValue(minimumSliderValue);
    d->zoomSlider->setFixedWidth(116);
    d->removeButton = new CButton(1029, QStringLiteral(":/svg/remove.svg"), this);
    d->previousButton = new CButton(1029, QStringLiteral(":/svg/left.svg"), this);
    d->previousButton->setEnabled(false);
    d->nextButton = new CButton(1029, QStringLiteral(":/svg/right.svg"), this);
    d->nextButton->setEnabled(false);
    d->handButton = new CButton(1045, QStringLiteral(":/svg/hand.svg"), this);
    d->handButton->setCheckable(true);
    d->handButton->hide();
    d->zoomInButton = new CButton(1033, QStringLiteral(":/svg/zoom/zoom_in.svg"), this);
    d->zoomOutButton = new CButton(1033, QStringLiteral(":/svg/zoom/zoom_out.svg"), this);
    d->fitButton = new CButton(1029, QStringLiteral(":/svg/zoom/fit_screen.svg"), this);
    d->actualSizeButton = new CButton(1029, QStringLiteral(":/svg/zoom/original_size.svg"), this);
    d->fileNameLabel = new CWidgetText(1078, d->fileBox);
    d->fileNameLabel->setElideMode(Qt::ElideRight);
    d->sizeLabel = new CWidgetText(1082, d->fileBox);
    d->libraryButton = new CButton(1029, QStringLiteral(":/svg/image_library.svg"), this);

    // The hand button has no entry, so handleHotkey() does not claim its key for this bar.
    d->hotkeyButtons = {
        {HotKey::KI_Delete, d->removeButton},
        {HotKey::KI_Zoom_In, d->zoomInButton},
        {HotKey::KI_Zoom_Out, d->zoomOutButton},
        {HotKey::KI_Fit_To_Screen, d->fitButton},
        {HotKey::KI_Fit_To_Original_Size, d->actualSizeButton},
        {HotKey::KI_Gallery, d->libraryButton},
        {HotKey::KI_InfoImage, d->infoButton},
        {HotKey::KI_NextImage, d->nextButton},
        {HotKey::KI_PreviewImage, d->previousButton},
    };

    setBorderWidths(QMargins(0, 1, 0, 0));
    setFixedHeight(64);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(16);
    layout->addWidget(d->removeButton);
    layout->addLayout(row(4, {d->libraryButton, d->previousButton, d->nextButton}));
    auto *fileRow = new QHBoxLayout(d->fileBox);
    fileRow->setContentsMargins(8, 0, 0, 0);
    fileRow->setSpacing(8);
    fileRow->addWidget(d->infoButton);
    auto *fileColumn = new QVBoxLayout;
    fileColumn->setContentsMargins(0, 12, 0, 12);
    fileColumn->setSpacing(0);
    fileColumn->addWidget(d->fileNameLabel);
    fileColumn->addWidget(d->sizeLabel);
    fileRow->addLayout(fileColumn);
    layout->addWidget(d->fileBox);
    layout->addStretch();
    layout->addLayout(row(8, {d->handButton, d->zoomOutButton, d->zoomSlider, d->zoomInButton, d->percentLabel,
                              d->fitButton, d->actualSizeButton}));

    d->carousel = new FileCarouselHandler(this);
    d->carousel->setNavigationButtons(d->previousButton, d->nextButton);
    d->carousel->setDeleteButton(d->removeButton);

    connect(d->carousel, &FileCarouselHandler::valueChanged, this, [this](const QString &newPath) {
        // After the folder's only file went to the bin there is nothing to
        // open; an empty path would ask for a file instead.
        if (newPath.isEmpty()) {
            for (CButton *button : {d->infoButton, d->previousButton, d->nextButton})
                button->setEnabled(false);
            return;
        }
        // Directly connected receivers run inside this emit, so the document has settled on a
        // picture before the paths are compared.
        emit fileChanged(newPath);
        // The open has run to its end. When the document kept its picture
        // (the unsaved-changes question cancelled, the file unreadable), the
        // carousel goes back to it, so that the steps, the delete and the
        // properties act on the picture the footer names.
        keepCarouselOnOpenFile();
    });
    // The path comes from the carousel at the moment of the click, not from the document, so the
    // two must agree by then.
    connect(d->infoButton, &CButton::clicked, this, [this] {
        if (Ui *ui = Ui::instance())
            ui->showFileInfo(d->carousel->currentFilePath());
    });
    connect(d->handButton, &CButton::toggled, this, [this] { emit modeChanged(d->handButton->isChecked()); });
    // setZoom() moves the slider silently because of this connection: a view scale of 1.0 puts the
    // slider at 31, which would come back as 1.011 and shift the view.
    connect(d->zoomSlider, &QAbstractSlider::valueChanged, this,
            [this](int value) { emit zoomChanged(scaleForSliderValue(value)); });
    connect(d->zoomOutButton, &CButton::clicked, this, [this] { emit zoomStep(-zoomStepSize, true); });
    connect(d->zoomInButton, &CButton::clicked, this, [this] { emit zoomStep(zoomStepSize, true); });
    connect(d->fitButton, &CButton::clicked, this, &MainFooter::currentFitScreen);
    // No slider value gives exactly 100 % (30 is 95 %, 31 is 101.1 %), so the button sends the
    // scale itself.
    connect(d->actualSizeButton, &CButton::clicked, this, [this] { emit zoomChanged(1.0); });
    connect(d->libraryButton, &CButton::clicked, this, &MainFooter::libraryChanged);
}

// Defined here because QScopedPointer needs the complete Private type to delete it.
MainFooter::~MainFooter() = default;

// The percentage is v * v / 10 + 5: value 1 gives 0.051, 50 gives 2.55 and 100 gives 10.05. One
// step adds 0.3 points at the bottom and 19.9 at the top.
double MainFooter::scaleForSliderValue(int value)
{
    const int v = qBound(minimumSliderValue, value, maximumSliderValue);
    return (v * v / 10.0 + minimumPercent) / 100.0;
}

// The inverse of the square law, rounded to the nearest value: scale 1.0 is 100 %, (100 - 5) * 10
// is 950, its root is 30.8, so the slider stands at 31.
int MainFooter::sliderValueForScale(double scale)
{
    // Below 5 % the root would be of a negative number.
    const double percent = qBound(minimumPercent, scale * 100.0, maximumPercent);
    const int value = int(std::floor(std::sqrt((percent - minimumPercent) * 10.0) + 0.5));
    // At 5 % the root is 0, below the slider's range, and this lifts it to 1.
    return qBound(minimumSliderValue, value, maximumSliderValue);
}

// The document is asked whether its picture is new, so it must already hold the picture that the
// path names.
void MainFooter::setFile(const QString &path)
{
    const Application *application = Application::instance();
    const Document *document = application ? application->document() : nullptr;
    const bool isNew = document && document->isNewImageFile();

    d->carousel->setFile(path, Application::imageNameFilters(), QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);

    const QFileInfo file(path);
    // Just the last suffix is dropped: "trip.old.png" shows as "trip.old", and the tool tip has
    // the full path.
    d->fileNameLabel->setText(file.completeBaseName());
    d->fileNameLabel->setToolTip(QDir::toNativeSeparators(file.absoluteFilePath()));

    // For a new picture all five go off together, and handleHotkey() then takes their keys without
    // acting.
    for (CButton *button : {d->removeButton, d->libraryButton, d->previousButton, d->nextButton, d->infoButton})
        button->setEnabled(!isNew);
}

// Leaves the carousel alone when the paths agree or the document's file no longer exists;
// otherwise sets it back through setFile(), which also restores the name and the buttons.
void MainFooter::keepCarouselOnOpenFile()
{
    const Application *application = Application::instance();
    const Document *document = application ? application->document() : nullptr;
    if (!document)
        return;
    const QString openPath = document->filePath();
    // Both paths are made absolute and cleaned, so that "a/../b.png" and "b.png" compare as equal.
    const auto absolute = [](const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    if (absolute(openPath) == absolute(d->carousel->currentFilePath()))
        return;
    // A deleted open file is in the bin already: its neighbour stays current.
    if (QFileInfo::exists(openPath))
        setFile(openPath);
}

void MainFooter::setSize(const QSize &size)
{
    d->sizeLabel->setText(QStringLiteral("%0x%1").arg(size.width()).arg(size.height()));
}

// The label takes the scale itself, not the slider's value: at 20.0 the slider stays at 100 while
// the text reads "2000%".
void MainFooter::setZoom(double scale)
{
    setSliderValueSilently(d->zoomSlider, sliderValueForScale(scale));
    d->percentLabel->setText(QStringLiteral("%0%").arg(qRound(scale * 100.0)));
}

bool MainFooter::handleHotkey(int id)
{
    CButton *button = d->hotkeyButtons.value(id);
    if (!button)
        return false;
    // Emitting clicked bypasses the button's own enabled check, so it is made here. isVisibleTo()
    // looks at the button's state inside the bar, even while the bar itself is hidden.
    if (button->isVisibleTo(this) && button->isEnabled())
        emit button->clicked();
    return true;
}

// The constructor sets no tool tips; they are missing until this has been called.
void MainFooter::retranslate()
{
    d->infoButton->setToolTip(QStringLiteral("Свойства файла"));
    d->removeButton->setToolTip(QStringLiteral("Удалить текущее изображение"));
    d->previousButton->setToolTip(QStringLiteral("Предыдущее фото"));
    d->nextButton->setToolTip(QStringLiteral("Следующее фото"));
    d->zoomInButton->setToolTip(QStringLiteral("Увеличить"));
    d->zoomOutButton->setToolTip(QStringLiteral("Уменьшить"));
    d->fitButton->setToolTip(QStringLiteral("Подогнать под размер экрана"));
    d->actualSizeButton->setToolTip(QStringLiteral("Вернуть исходный размер"));
    d->libraryButton->setToolTip(QStringLiteral("Библиотека"));
}
