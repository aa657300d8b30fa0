/*
 * Collects folder, name, format and quality for a new picture file and writes it when the dialog
 * ends with 2. A change of format or quality leads to estimateFileSize, which shows a small
 * recompressed copy on the GUI thread and hands the full picture to a pool job. That job's result
 * returns through a signal to onSizeCalculated, which keeps it only if it still fits the current
 * choice. The picture behind all of this is loaded by setFilePath; until then there is nothing to
 * preview or save. The destructor waits for the jobs, as they use the dialog's worker.
 */
#include "dialogs/save/savedialog.h"

#include "app/application.h"
#include "app/ui.h"
#include "dialogs/save/recommendformatdialog.h"
#include "dialogs/save/workersize.h"
#include "document/document.h"
#include "toolpanels/filters/previewwidget.h"
#include "tools/util.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/helpers/recthelpers.h"
#include "uilib/services/cfiledialog.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/cwidgettexticon.h"

#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QList>
#include <QRegExpValidator>
#include <QScreen>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The day the program started: a dialog opened after midnight still offers it.
const QString StartDate = QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"));

// The name field shows this as its placeholder, and done uses that placeholder when the field is
// left empty.
QString defaultBaseName()
{
    return QStringLiteral("image_") + StartDate;
}

// An alpha channel alone does not count: a picture that has one but is opaque everywhere gives
// false. The scan stops at the first pixel with an alpha below 255.
bool hasTransparentPixels(const QPixmap &picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    // One fixed 32-bit layout lets every scan line be read as QRgb values, whatever format toImage
    // returned.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

// Anchoring makes the pattern cover the whole text: the JPEG pattern would otherwise also be found
// inside "xjpgx". The options are carried over, so "JPG" still matches.
bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern.pattern()), pattern.patternOptions());
    return whole.match(text).hasMatch();
}

CWidgetText *caption(QWidget *parent)
{
    return new CWidgetText(1081, parent);
}

} // namespace

// The widgets belong to their Qt parents, so the plain pointers are not deleted here.
class SaveDialog::Private
{
public:
    PreviewWidget *preview = nullptr;
    CWidgetText *folderCaption = nullptr;
    CButton *folderButton = nullptr;
    CWidgetText *nameCaption = nullptr;
    CLinEdit *nameEdit = nullptr;
    CWidgetTextIcon *suffixLabel = nullptr;
    CWidgetText *formatCaption = nullptr;
    CComboBase *formatCombo = nullptr;
    CWidgetText *qualityCaption = nullptr;
    CComboBase *qualityCombo = nullptr;
    CWidgetText *resolutionCaption = nullptr;
    CWidgetText *resolutionValue = nullptr;
    CWidgetText *sizeCaption = nullptr;
    CWidgetText *sizeValue = nullptr;
    CButton *cancelButton = nullptr;
    CButton *saveButton = nullptr;

    QPixmap picture;
    QString folder = QDir::homePath() + QStringLiteral("/Pictures/Vorlin Photo Editor");
    // The name that is saved comes from nameEdit; changing this field alone does not change it.
    QString baseName = defaultBaseName();
    // Lower case and without the dot. It is both the file's ending and the format name given to
    // the image writer, so it has to follow the format combo.
    QString suffix = QStringLiteral("png");
    // The newest job, which is also kept in jobs.
    QFuture<void> estimate;
    // Every job still running reads the worker: all are waited for.
    QList<QFuture<void>> jobs;
    Util::WorkerSize *worker = nullptr;

    // The selected entry's data, from 1 to 100. It is read even while the combo is disabled for
    // formats other than JPEG.
    int quality() const { return qualityCombo->currentData().toInt(); }
};

// The keys are also the combo's data and labels. QMap iterates in key order, so the combo lists
// BMP, JPEG, PNG.
const QMap<QByteArray, QRegularExpression> &SaveDialog::formats()
{
    static const QMap<QByteArray, QRegularExpression> table{
        {QByteArrayLiteral("BMP"),
         QRegularExpression(QStringLiteral("(?:bmp|dib|rle)"), QRegularExpression::CaseInsensitiveOption)},
        {QByteArrayLiteral("JPEG"),
         QRegularExpression(QStringLiteral("(?:jpg|jpeg|jpe)"), QRegularExpression::CaseInsensitiveOption)},
        {QByteArrayLiteral("PNG"), QRegularExpression(QStringLiteral("(?:png)"), QRegularExpression::CaseInsensitiveOption)},
    };
    return table;
}

// The combos are filled before their signals are connected, so filling them starts no estimate.
// The document is loaded last, when every widget and connection exists.
SaveDialog::SaveDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    setAttribute(Qt::WA_DeleteOnClose);
    CPanel *content = contentPanel();

    d->preview = new PreviewWidget(1037, content);
    d->folderCaption = caption(content);
    d->folderButton = new CButton(1028, content);
    d->nameCaption = caption(content);
    d->nameEdit = new CLinEdit(29, content);
    d->suffixLabel = new CWidgetTextIcon(1060, content);
    d->formatCaption = caption(content);
    d->formatCombo = new CComboBase(18, QSizePolicy::Preferred, 1, content);
    d->qualityCaption = caption(content);
    d->qualityCombo = new CComboBase(18, QSizePolicy::Preferred, 1, content);
    d->resolutionCaption = caption(content);
    d->resolutionValue = new CWidgetText(1078, content);
    d->resolutionValue->setText(QStringLiteral("1920x1080 px"));
    d->sizeCaption = caption(content);
    d->sizeValue = new CWidgetText(1078, content);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(32, 8, 32, 24);
    column->setSpacing(0);
    auto *previewRow = new QHBoxLayout;
    previewRow->setContentsMargins(32, 0, 32, 0);
    previewRow->addWidget(d->preview);
    column->addLayout(previewRow);
    auto *folderColumn = new QVBoxLayout;
    folderColumn->setContentsMargins(0, 12, 0, 16);
    folderColumn->setSpacing(5);
    folderColumn->addWidget(d->folderCaption);
    folderColumn->addWidget(d->folderButton);
    column->addLayout(folderColumn);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(5);
    grid->addWidget(d->nameCaption, 0, 0, 1, 2);
    grid->addWidget(d->formatCaption, 0, 2);
    grid->addWidget(d->nameEdit, 1, 0, 1, 2);
    grid->addWidget(d->formatCombo, 1, 2);
    // Row 2 stays empty and only separates the name and format block above from the quality,
    // resolution and size block below.
    grid->setRowMinimumHeight(2, 11);
    grid->addWidget(d->qualityCaption, 3, 0);
    grid->addWidget(d->resolutionCaption, 3, 1);
    grid->addWidget(d->sizeCaption, 3, 2);
    grid->addWidget(d->qualityCombo, 4, 0);
    grid->addWidget(d->resolutionValue, 4, 1);
    grid->addWidget(d->sizeValue, 4, 2);
    column->addLayout(grid);

    // Tab skips the field, but setFocus below can still put the cursor there from the start.
    d->nameEdit->setFocusPolicy(Qt::ClickFocus);
    d->nameEdit->setPlaceholderText(defaultBaseName());
    // No character a file name cannot hold.
    d->nameEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[^/\\\\<>:|?*\"]+")), d->nameEdit));
    d->nameEdit->setMaxLength(255);
    d->nameEdit->setFocus();
    d->suffixLabel->setPadding(QMargins(0, 0, 16, 0));
    d->suffixLabel->adjustSize();
    d->suffixLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->nameEdit->addInnerWidget(d->suffixLabel);
    d->suffixLabel->setText(QStringLiteral(".") + d->suffix);
    // The label's size policy is fixed, so it has to be resized by hand after each change of its
    // text.
    d->suffixLabel->adjustSize();

    // Qt reports these names in lower case while the table's keys are upper case, hence toLower in
    // the loop. A format without a writer is not offered.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    for (auto it = formats().cbegin(); it != formats().cend(); ++it) {
        if (writable.contains(it.key().toLower()))
            d->formatCombo->addItem(QVariant(it.key()), QString::fromLatin1(it.key()));
    }
    // The first argument is the quality handed to the image writer; the text is only its label.
    d->qualityCombo->addItem(1, QStringLiteral("Минимальное"));
    d->qualityCombo->addItem(10, QStringLiteral("Низкое"));
    d->qualityCombo->addItem(50, QStringLiteral("Среднее"));
    d->qualityCombo->addItem(85, QStringLiteral("Высокое"));
    d->qualityCombo->addItem(100, QStringLiteral("Максимальное"));
    d->qualityCombo->setCurrentData(85);

    d->cancelButton = new CButton(1014, this);
    // These numbers are the indexes done works with: 1 closes without saving, 2 saves.
    addButton(1, d->cancelButton, false, false);
    d->saveButton = new CButton(11, this);
    addButton(2, d->saveButton, false, false);

    // The worker lives in the GUI thread but emits from a pool thread, so Qt queues the signal and
    // onSizeCalculated runs in the GUI thread, where it may touch widgets.
    d->worker = new Util::WorkerSize(this);
    connect(d->worker, &Util::WorkerSize::valueChanged, this, &SaveDialog::onSizeCalculated);
    // A new format also changes the suffix, so it goes through onFormatChanged, which calls
    // estimateFileSize itself.
    connect(d->formatCombo, &CComboBase::currentDataChanged, this, &SaveDialog::onFormatChanged);
    connect(d->qualityCombo, &CComboBase::currentDataChanged, this, &SaveDialog::estimateFileSize);
    connect(d->folderButton, &CButton::clicked, this, &SaveDialog::chooseFolder);

    d->folderButton->setText(QDir::toNativeSeparators(d->folder));
    Application *app = Application::instance();
    if (Document *document = app ? app->document() : nullptr)
        setFilePath(document->filePath());
}

// This can block for as long as the longest running encoding takes, including jobs that were
// cancelled after they had started.
SaveDialog::~SaveDialog()
{
    // A job still encoding uses the worker, a child of this dialog.
    for (QFuture<void> &job : d->jobs)
        job.waitForFinished();
}

void SaveDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Сохранение изображения"));
    d->nameCaption->setText(QStringLiteral("Имя файла:"));
    d->folderCaption->setText(QStringLiteral("Папка назначения:"));
    d->formatCaption->setText(QStringLiteral("Формат файла:"));
    d->qualityCaption->setText(QStringLiteral("Качество:"));
    d->resolutionCaption->setText(QStringLiteral("Разрешение:"));
    d->sizeCaption->setText(QStringLiteral("Размер файла:"));
    d->cancelButton->setText(QStringLiteral("Отмена"));
    d->saveButton->setText(QStringLiteral("Сохранить"));
}

// 450 pixels of the screen's height are left for the rest of the dialog: on a screen 1080 high the
// preview gets at most 630. With the cursor on no screen the limit stays as it was.
int SaveDialog::exec(CWindow::ShowStrategy strategy)
{
    if (QScreen *screen = screenAt(QCursor::pos()))
        d->preview->setMaximumPreviewHeight(screen->geometry().height() - 450);
    // The dialog may be gone once this returns.
    return CDialog::exec(strategy);
}

// The pixels come from the open document; the path only supplies folder, name and format. For
// "/pics/photo.old.JPG" these are "/pics", "photo" (up to the first dot) and JPEG (after the last
// dot). A null path changes nothing.
void SaveDialog::setFilePath(const QString &path)
{
    if (path.isNull())
        return;
    Application *app = Application::instance();
    Document *document = app ? app->document() : nullptr;
    // This has to be in place before the format combo changes below, because that change can start
    // an estimate, which reads the picture.
    d->picture = document ? document->renderToPixmap(QRectF()) : QPixmap();
    // The lowest marker is filled first, so the width replaces %0 and the height %1. A null
    // picture shows as 0x0.
    d->resolutionValue->setText(
        QStringLiteral("%0x%1 px").arg(d->picture.width()).arg(d->picture.height()));

    const QFileInfo file(path);
    // A picture kept in the temporary folder is not saved back there.
    if (QFileInfo(file.absolutePath()) != QFileInfo(QDir::tempPath()))
        d->folder = file.absolutePath();
    d->baseName = file.baseName();
    d->nameEdit->setText(d->baseName);
    d->folderButton->setText(QDir::toNativeSeparators(d->folder));

    const QString ending = file.suffix();
    // The first pattern that covers the whole suffix decides the format.
    for (auto it = formats().cbegin(); it != formats().cend(); ++it) {
        if (matchesWhole(it.value(), ending)) {
            d->formatCombo->setCurrentData(QVariant(it.key()), QString());
            return;
        }
    }
    // An unknown suffix such as gif, or none at all, falls back to PNG.
    d->formatCombo->setCurrentData(QStringLiteral("PNG"));
}

void SaveDialog::setFolder(const QString &folder)
{
    d->folder = folder;
    d->folderButton->setText(folder);
}

QString SaveDialog::folder() const
{
    return d->folder;
}

QString SaveDialog::suffix() const
{
    return d->suffix;
}

CLinEdit *SaveDialog::nameEdit() const
{
    return d->nameEdit;
}

CComboBase *SaveDialog::formatCombo() const
{
    return d->formatCombo;
}

CComboBase *SaveDialog::qualityCombo() const
{
    return d->qualityCombo;
}

PreviewWidget *SaveDialog::preview() const
{
    return d->preview;
}

CWidgetText *SaveDialog::resolutionLabel() const
{
    return d->resolutionValue;
}

CWidgetText *SaveDialog::sizeLabel() const
{
    return d->sizeValue;
}

// Return and the keypad's Enter both act as the save button.
void SaveDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        done(2);
    CWindow::keyPressEvent(e);
}

// The data is a key of formats(). "JPEG" becomes "jpeg", enables the quality combo and ends as the
// suffix "jpg"; "PNG" becomes "png" and disables it. The suffix has to be stored before
// estimateFileSize, which reads it.
void SaveDialog::onFormatChanged(const QVariant &data)
{
    QString format = data.toString().toLower();
    const bool jpeg = format == QLatin1String("jpeg");
    d->qualityCombo->setEnabled(jpeg);
    if (jpeg)
        format = QStringLiteral("jpg");
    d->suffix = format;
    d->suffixLabel->setText(QStringLiteral(".") + format);
    d->suffixLabel->adjustSize();
    estimateFileSize();
}

// The preview is a reduced copy that is really written with the chosen format and quality and then
// read back, so the losses of compression show. The size does not come from this copy but from the
// full picture, in startSizeCalculation.
void SaveDialog::estimateFileSize()
{
    // Nothing to show or measure without a picture.
    if (d->picture.isNull())
        return;
    const QByteArray format = d->suffix.toUtf8();
    const int quality = d->quality();

    // The suffix is part of the name, so each format has its own file, overwritten by the next
    // estimate in that format.
    const QString previewPath = CApplicaiton::userDataPath(QStringLiteral("documents/imagecache/savePreview"))
                                + QLatin1Char('.') + d->suffix.toLower();
    // Opening a file for writing does not create missing folders.
    QDir().mkpath(QFileInfo(previewPath).absolutePath());

    // Into a 1024 box: a tall narrow picture must not grow to gigabytes.
    QSize box = d->picture.size().scaled(1024, 1024, Qt::KeepAspectRatio);
    // Rounding can bring a side to zero: 1x5000 scales to 0x1024 and is raised to 1x1024 here. The
    // box then no longer has the picture's ratio, so the next call must ignore it. An ordinary
    // 8000x2000 picture becomes 1024x256.
    box = box.expandedTo(QSize(1, 1));
    const QPixmap scaled = d->picture.scaled(box, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    bool written = false;
    {
        // The inner block closes the file, so all of its data is on disk before it is read back
        // below.
        QFile file(previewPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            written = scaled.save(&file, format.constData(), quality);
    }
    // After a failed write no job starts, and the previous preview and size stay on show.
    if (!written)
        return;
    startSizeCalculation(quality);
    const QPixmap compressed(previewPath);
    if (!compressed.isNull())
        d->preview->setPixmap(compressed);
}

// Jobs may overlap when the settings change quickly; each gets its own image, format and quality.
void SaveDialog::startSizeCalculation(int quality)
{
    // A job that has started runs to its end; its result is filtered out.
    if (d->estimate.isRunning())
        d->estimate.cancel();
    // Going backwards keeps the remaining indexes valid after removeAt. Dropping finished jobs
    // stops the list from growing with each change.
    for (int i = d->jobs.size() - 1; i >= 0; --i) {
        if (d->jobs.at(i).isFinished())
            d->jobs.removeAt(i);
    }
    // The conversion to QImage happens here, in the GUI thread, because a QPixmap is not meant for
    // use in pool threads.
    d->estimate = QtConcurrent::run(QThreadPool::globalInstance(), d->worker, &Util::WorkerSize::calculate,
                                    d->picture.toImage(), d->suffix.toUtf8(), quality);
    d->jobs.append(d->estimate);
}

// Format and quality travel with the result to identify its job. If the user goes from 85 to 50
// while the first job runs, its result arrives with 85 and is dropped, and the later job fills in
// the size.
void SaveDialog::onSizeCalculated(qlonglong value, const QByteArray &format, int quality)
{
    if (format != d->suffix.toUtf8() || quality != d->quality())
        return;
    d->sizeValue->setText(Util::dataSizeText(value, 2));
}

// A cancelled folder dialog returns an empty text, which leaves the folder as it was.
void SaveDialog::chooseFolder()
{
    const QString chosen
        = CFileDialog::getExistingDirectory(this, QStringLiteral("Выберите папку для сохранения"), d->folder);
    if (!chosen.isEmpty())
        setFolder(chosen);
}

// Saving passes several checks in turn: a picture, lost transparency, an existing file, the write
// itself. Apart from the missing picture, a check that fails returns without closing, so the user
// can change the choice.
void SaveDialog::done(int index)
{
    if (index != 2) {
        CDialog::done(index);
        return;
    }
    // Without a picture nothing can be saved.
    if (d->picture.isNull()) {
        if (Ui *tools = Ui::instance())
            tools->showSaveRenderError();
        // Ending with 1 keeps the caller from taking this for a save.
        CDialog::done(1);
        return;
    }

    QString ending = d->suffix;
    // Formats other than PNG are treated as unable to keep transparency. The suffix is compared
    // first, so a PNG save skips the pixel scan.
    if (ending != QLatin1String("png") && hasTransparentPixels(d->picture)) {
        auto *recommend = new RecommendFormatDialog(this, d->picture);
        // The combo's data gives the format's name, such as JPEG, where the suffix would give jpg.
        recommend->setFormatName(d->formatCombo->currentData().toString());
        const int answer = recommend->exec(CWindow::CenteredOnParent);
        if (answer == 0)
            return;
        // Only this file: the combo keeps the user's choice.
        if (answer == 2)
            ending = QStringLiteral("png");
    }

    // An empty field falls back to the placeholder. Folder "/pics", name "photo" and ending "png"
    // then give "/pics/photo.png".
    const QString name = d->nameEdit->text().isEmpty() ? d->nameEdit->placeholderText() : d->nameEdit->text();
    const QString path = d->folder + QLatin1Char('/') + name + QLatin1Char('.') + ending;

    Application *app = Application::instance();
    Document *document = app ? app->document() : nullptr;
    Ui *tools = Ui::instance();
    // No overwrite question is asked when the document reports a new image file and the target is
    // that same file.
    const bool openProgramMade = document && document->isNewImageFile()
                                 && QFileInfo(document->filePath()) == QFileInfo(path);
    // Without a Ui nobody can confirm, so an existing file is left alone and the dialog stays
    // open.
    if (QFileInfo::exists(path) && !openProgramMade && (!tools || !tools->confirmOverwriteFile(path)))
        return;

    // A write that failed was reported; another folder or name may do.
    if (!app || !app->saveTo(path, ending.toUtf8().constData(), d->quality()))
        return;
    CDialog::done(2);
}
