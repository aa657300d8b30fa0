/*
 * Shows the properties of one file as a grid of captions and values. The constructor builds all
 * the widgets once; after that setFile() writes the values and updateTexts() the captions, neither
 * touching the other's, so the same dialog can be given another file or have its texts renewed at
 * any time. The path is kept for file() and for the folder button. A mouse watcher reports
 * presses, and onMousePressed() decides whether they close the window.
 */
#include "dialogs/fileinfodialog.h"

#include "pages/gallery/loader/scaledreader.h"
#include "tools/util.h"
#include "uilib/platform/cmousehook.h"
#include "uilib/services/csystemtools.h"
#include "uilib/watchers/ceventmouse.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgetbase.h"
#include "uilib/widgets/cwidgettext.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeDatabase>

// Pointers to widgets that their Qt parents own: deleting this object frees none of them.
class FileInfoDialog::Private
{
public:
    CWidgetText *nameCaption = nullptr;
    CWidgetText *nameValue = nullptr;
    CWidgetText *folderCaption = nullptr;
    CWidgetText *folderValue = nullptr;
    CButton *folderButton = nullptr;
    CWidgetText *sizeCaption = nullptr;
    CWidgetText *sizeValue = nullptr;
    CWidgetText *dimensionsCaption = nullptr;
    CWidgetText *dimensionsValue = nullptr;
    CWidgetText *formatCaption = nullptr;
    CWidgetText *formatValue = nullptr;
    CWidgetText *createdCaption = nullptr;
    CWidgetText *createdValue = nullptr;
    CWidgetText *modifiedCaption = nullptr;
    CWidgetText *modifiedValue = nullptr;

    // As given to setFile(), not made absolute; empty until then.
    QString path;
};

FileInfoDialog::FileInfoDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    buttonPanel()->hide();
    CPanel *content = contentPanel();
    // Both helpers make a text on the content panel; the number is its style, 1078 for a value
    // unless another is passed.
    const auto caption = [content] { return new CWidgetText(1081, content); };
    const auto value = [content](int style = 1078) { return new CWidgetText(style, content); };
    d->nameCaption = caption();
    d->nameValue = value();
    d->folderCaption = caption();
    // The folder's value is a text and a button, boxed together to fill one grid cell like the
    // other values.
    auto *folderBox = new QWidget(content);
    d->folderValue = new CWidgetText(1078, folderBox);
    // A long folder path wraps, anywhere, to be read whole inside the box.
    d->folderValue->setWordWrap(true);
    d->folderValue->setWrapAnywhere(true);
    d->folderButton = new CButton(26, QStringLiteral(":/svg/folder.svg"), folderBox);
    d->sizeCaption = caption();
    d->sizeValue = value();
    d->dimensionsCaption = caption();
    d->dimensionsValue = value();
    d->formatCaption = caption();
    d->formatValue = value();
    d->createdCaption = caption();
    d->createdValue = value(1079);
    d->modifiedCaption = caption();
    d->modifiedValue = value(1079);

    auto *folderRow = new QHBoxLayout(folderBox);
    folderRow->setContentsMargins(0, 0, 0, 0);
    folderRow->setSpacing(0);
    folderRow->addWidget(d->folderValue);
    folderRow->addWidget(d->folderButton);

    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(32, 8, 32, 24);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    // Spare width is shared one part to the captions and three to the values.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 0);
    // The order here is the order on screen.
    const QList<QPair<QWidget *, QWidget *>> rows = {
        {d->nameCaption, d->nameValue},           {d->folderCaption, folderBox},
        {d->sizeCaption, d->sizeValue},           {d->dimensionsCaption, d->dimensionsValue},
        {d->formatCaption, d->formatValue},       {d->createdCaption, d->createdValue},
        {d->modifiedCaption, d->modifiedValue},
    };
    int row = 0;
    for (const auto &pair : rows) {
        // A delimiter takes a grid row of its own before each pair but the first, so the pairs
        // stand on even rows: 0, 2, 4 and so on, the seventh on 12.
        if (row > 0)
            grid->addWidget(new CDelimiter(1069, Qt::Horizontal, content), row++, 0, 1, 2);
        grid->addWidget(pair.first, row, 0);
        grid->addWidget(pair.second, row++, 1);
    }

    auto *mouse = new CEventMouse(this);
    connect(mouse, &CEventMouse::mousePressed, this, [this](const QPoint &pos) { onMousePressed(pos); });
    connect(d->folderButton, &CButton::clicked, this, &FileInfoDialog::showInFolder);
    contentWidget()->setMinimumWidth(720);
    // Last, because it writes to captions that must exist by now.
    updateTexts();
}

FileInfoDialog::~FileInfoDialog() = default;

void FileInfoDialog::setFile(const QString &path)
{
    d->path = path;
    const QFileInfo info(path);
    const QMimeDatabase types;
    // By content first, so a wrong extension does not mislead: a PNG named "a.jpg" stays PNG,
    // since JPEG does not inherit from PNG and the test below fails.
    QMimeType mime = types.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    // A camera's raw file is a TIFF by its content: the name tells which kind.
    const QMimeType named = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (named.inherits(mime.name()))
        mime = named;
    // The size the picture shows at, its stored orientation applied, as the
    // gallery's viewer bar tells it.
    const QSize size = ScaledReader::uprightSize(path);

    d->nameValue->setText(info.fileName());
    d->folderValue->setText(QDir::toNativeSeparators(info.absolutePath()));
    d->sizeValue->setText(Util::dataSizeText(info.size(), 2));
    // arg() fills the lowest numbered marker first: the width goes to %0, the height to %1.
    d->dimensionsValue->setText(QStringLiteral("%0 x %1 px").arg(size.width()).arg(size.height()));
    // The suffix comes without a dot, "png" giving "PNG"; it is empty for a type that has none.
    d->formatValue->setText(mime.preferredSuffix().toUpper());
    // birthTime() is invalid where the file system does not record it.
    d->createdValue->setText(Util::dateTimeText(info.birthTime()));
    d->modifiedValue->setText(Util::dateTimeText(info.lastModified()));
}

QString FileInfoDialog::file() const
{
    return d->path;
}

void FileInfoDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Свойства изображения"));
    d->nameCaption->setText(QStringLiteral("Название файла:"));
    d->folderCaption->setText(QStringLiteral("Расположение файла:"));
    d->sizeCaption->setText(QStringLiteral("Размер файла:"));
    d->dimensionsCaption->setText(QStringLiteral("Размеры:"));
    d->formatCaption->setText(QStringLiteral("Формат:"));
    d->createdCaption->setText(QStringLiteral("Дата создания:"));
    d->modifiedCaption->setText(QStringLiteral("Дата изменения:"));
}

void FileInfoDialog::applyStyle()
{
    CDialog::applyStyle();
    // Set again after the base's styling, so that 720 stands whatever width that leaves.
    contentWidget()->setMinimumWidth(720);
}

void FileInfoDialog::showInFolder()
{
    if (CSystemTools *tools = CSystemTools::instance())
        tools->showInFolder(d->path);
}

// The position comes in native screen coordinates and is converted to Qt's before it is compared
// with geometry(). Visibility is tested first, so presses reported while the dialog is hidden do
// nothing.
void FileInfoDialog::onMousePressed(const QPoint &nativePos)
{
    // The press's own place: the pointer may have moved on since.
    if (isVisible() && !geometry().contains(CMouseHook::fromNativeScreenPos(nativePos, windowHandle())))
        close();
}
