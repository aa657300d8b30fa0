#include "pages/gallery/grid/selectimagewidget.h"

#include "pages/gallery/fileidentity.h"
#include "pages/gallery/grid/folderlisting.h"
#include "pages/gallery/grid/imagelibrarymodel.h"
#include "pages/gallery/grid/itemdelegate.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/proxymodel.h"
#include "pages/gallery/loader/embeddedthumbnail.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/recyclebin.h"
#include "pages/gallery/shownfile.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/cwidgettexticon.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QSize previewSize(434, 434);
// Thumbnails the grid keeps at once, about 110 MB at 434 x 326: those of a
// whole folder up to this many pictures, else those of the visible cells
// and their neighbours.
constexpr int keptThumbnails = 200;

QHBoxLayout *centred(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

class SelectImageWidget::Private
{
public:
    CWidgetText *emptyLabel = nullptr;
    CWidgetTextIcon *emptyIcon = nullptr;
    ImageManager *manager = nullptr;
    QWidget *emptyPanel = nullptr;
    ListView *view = nullptr;
    ImageLibraryModel *model = nullptr;
    ProxyModel *filter = nullptr;
    QString emptyMessage = QStringLiteral("Images not found");
    QString searchText;
    QString watchedFolder;
    QTimer relistTimer;
    QFileSystemWatcher *watcher = nullptr;
    // Coalesces the scroll steps and resizes after which the kept
    // thumbnails follow the visible cells.
    QTimer thumbnailTimer;
    // The paths whose thumbnails the model keeps.
    QSet<QString> kept;
    // The file each thumbnail in the model was decoded from.
    QHash<QString, FileIdentity> shown;

    void showPreview(const QImage &image, const QString &path, const FileIdentity &identity)
    {
        model->setPreview(image, path);
        shown.insert(path, identity);
    }
};

SelectImageWidget::SelectImageWidget(ImageManager *manager, QWidget *parent)
    : CPanel(1006, parent, true)
    , d(new Private)
{
    d->manager = manager;
    d->emptyLabel = new CWidgetText(1076);
    d->emptyIcon = new CWidgetTextIcon(1061, QStringLiteral(":/svg/not_found.svg"));
    d->emptyPanel = new QWidget(this);
    d->view = new ListView(this);
    d->model = new ImageLibraryModel(this);
    d->filter = new ProxyModel(this);
    d->filter->setSourceModel(d->model);
    d->watcher = new QFileSystemWatcher(this);

    d->view->setModel(d->filter);
    d->view->setViewMode(QListView::IconMode);
    d->view->setResizeMode(QListView::Adjust);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setUniformItemSizes(true);
    d->view->setMovement(QListView::Static);
    if (Cpalette *theme = CStyle::current())
        d->view->setGridSize(theme->size(1001));
    d->view->setItemDelegate(new ItemDelegate(d->view));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(d->view);
    layout->addWidget(d->emptyPanel);

    auto *emptyLayout = new QVBoxLayout(d->emptyPanel);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->setSpacing(16);
    emptyLayout->addStretch();
    emptyLayout->addLayout(centred(d->emptyLabel));
    emptyLayout->addLayout(centred(d->emptyIcon));
    emptyLayout->addStretch();
    d->emptyPanel->hide();
    updateEmptyText();

    d->relistTimer.setSingleShot(true);
    d->relistTimer.setInterval(1000);
    d->thumbnailTimer.setSingleShot(true);
    d->thumbnailTimer.setInterval(0);

    connect(d->watcher, &QFileSystemWatcher::directoryChanged, this, [this] { d->relistTimer.start(); });
    connect(&d->relistTimer, &QTimer::timeout, this, [this] {
        setDirectory(d->watchedFolder);
        emit relisted();
    });
    connect(d->manager, &ImageManager::previewLoaded, this, &SelectImageWidget::onPreviewLoaded);
    connect(d->view, &ListView::keyPressed, this, &SelectImageWidget::onKeyPressed);
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit imageSelected(index.data(Qt::DisplayRole).toString());
    });
    connect(d->view->verticalScrollBar(), &QScrollBar::valueChanged, &d->thumbnailTimer,
            qOverload<>(&QTimer::start));
    connect(d->view->verticalScrollBar(), &QScrollBar::rangeChanged, &d->thumbnailTimer,
            qOverload<>(&QTimer::start));
    connect(&d->thumbnailTimer, &QTimer::timeout, this, [this] { updateThumbnails(false); });

    applyStyle();
}

SelectImageWidget::~SelectImageWidget() = default;

void SelectImageWidget::setDirectory(const QString &path)
{
    // A folder made after it was first listed is watched from its next listing.
    if (path != d->watchedFolder || !d->watcher->directories().contains(path)) {
        d->watchedFolder = path;
        const QStringList watched = d->watcher->directories();
        if (!watched.isEmpty())
            d->watcher->removePaths(watched);
        if (QFileInfo(path).isDir())
            d->watcher->addPath(path);
    }

    d->model->setFiles(FolderListing::picturePaths(QDir(path).path()));
    d->filter->invalidate();
    d->filter->setFilterText(d->searchText);
    updateThumbnails(true);

    updateEmptyState();
    updateEmptyText();
    emit modelChanged();
}

void SelectImageWidget::setFilterText(const QString &text)
{
    d->searchText = text;
    d->filter->setFilterText(text);
    updateEmptyState();
    updateEmptyText();
    d->thumbnailTimer.start();
}

void SelectImageWidget::removeFile(const QString &path)
{
    d->model->removeFile(path);
    updateEmptyState();
}

void SelectImageWidget::setCellSize(int size)
{
    d->view->setGridSize(QSize(size, size));
    d->thumbnailTimer.start();
}

ListView *SelectImageWidget::listView() const
{
    return d->view;
}

QWidget *SelectImageWidget::emptyStatePanel() const
{
    return d->emptyPanel;
}

QString SelectImageWidget::emptyText() const
{
    return d->emptyLabel->text();
}

void SelectImageWidget::retranslate()
{
    d->emptyMessage = QStringLiteral("Изображения не найдены");
    updateEmptyText();
}

void SelectImageWidget::applyStyle()
{
    CPanel::applyStyle();
    Cpalette *theme = CStyle::current();
    if (!theme || !d)
        return;
    QPalette palette = d->view->palette();
    palette.setColor(QPalette::Base, theme->color(1015));
    d->view->setPalette(palette);
    d->view->setAutoFillBackground(true);
    theme->setupScrollArea(d->view, 1091);
}

void SelectImageWidget::updateEmptyText()
{
    QString text = d->emptyMessage;
    if (!d->searchText.isEmpty()) {
        const QString shown = d->searchText.size() > 10 ? d->searchText.left(10) + QStringLiteral("...")
                                                         : d->searchText;
        text += QLatin1Char(' ') + shown;
    }
    d->emptyLabel->setText(text);
}

void SelectImageWidget::updateEmptyState()
{
    const bool empty = d->filter->rowCount() == 0;
    d->emptyPanel->setVisible(empty);
    d->view->setVisible(!empty);
}

void SelectImageWidget::onKeyPressed(int key)
{
    const QModelIndex current = d->view->currentIndex();
    if (!current.isValid())
        return;
    const QString path = current.data(Qt::DisplayRole).toString();
    if (key == ListView::EnterKey) {
        emit imageSelected(path);
        return;
    }
    if (key == ListView::DeleteKey && isShownUnchanged(path) && RecycleBin::removeAfterConfirmation(path))
        removeFile(path);
}

// A file rewritten in place tells no folder watcher: before it goes, the
// cell's thumbnail must be of the file as it is. A cell without one shows
// nothing of it, so only a regular file must be there.
bool SelectImageWidget::isShownUnchanged(const QString &path)
{
    const bool hasPreview = d->model->hasPreview(path) && d->shown.contains(path);
    if (ShownFile::isUnchanged(path, hasPreview ? d->shown.value(path) : FileIdentity::of(path)))
        return true;
    if (FileIdentity::of(path).isFile())
        d->manager->requestPreview(path, previewSize);
    return false;
}

void SelectImageWidget::onPreviewLoaded(const QImage &image, const QString &path)
{
    // A thumbnail of a cell scrolled far away stays in the loader's cache only.
    if (d->kept.contains(path)) {
        FileIdentity decoded;
        // The loader's record; one too big for its cache was decoded just now.
        if (d->manager->cachedPreview(path, &decoded).isNull())
            decoded = FileIdentity::of(path);
        d->showPreview(image, path, decoded);
    }
    emit modelChanged();
}

// At a listing every kept cell takes its thumbnail from the loader's cache
// or asks for it, as a null thumbnail in the cache means "decode again";
// after a scroll only the cells that have none yet do.
void SelectImageWidget::updateThumbnails(bool listing)
{
    const QPair<int, int> shown = visibleRows();
    QStringList kept;
    if (d->model->rowCount() <= keptThumbnails) {
        kept = d->model->files();
    } else {
        // The visible rows and as many neighbours, half before and half after.
        const int rows = d->filter->rowCount();
        int first = shown.first;
        int last = shown.second;
        const int spare = keptThumbnails - (last - first + 1);
        if (spare > 0) {
            first -= spare / 2;
            last += spare - spare / 2;
            if (first < 0) {
                last -= first;
                first = 0;
            }
            if (last >= rows) {
                first = qMax(0, first - (last - rows + 1));
                last = rows - 1;
            }
        }
        for (int row = first; row <= last; ++row)
            kept.append(pathAt(row));
    }
    const QSet<QString> keptBefore = d->kept;
    d->kept = QSet<QString>(kept.cbegin(), kept.cend());
    d->model->keepPreviewsOf(d->kept);
    // Cells scrolled far away wait no more for their decodes: the loader
    // would spend the scroll on rows long passed.
    QStringList left;
    for (const QString &file : keptBefore) {
        if (!d->kept.contains(file))
            left.append(file);
    }
    d->manager->cancelPreviews(left);

    // Cached thumbnails show at once; the visible cells' are made first.
    // Asking the cache for every kept one also keeps them its most recently
    // used, so that it lets go of cells far away first. A file's own small
    // picture does for a cell it covers: one grown past it asks again.
    const QSize cell = cellPicture();
    const auto tooSmall = [this, &cell](const QString &file, const QImage &preview) {
        return d->manager->isOwnPicture(file) && !EmbeddedThumbnail::covers(preview, cell);
    };
    QStringList missing;
    for (const QString &file : qAsConst(kept)) {
        FileIdentity decoded;
        const QImage preview = d->manager->cachedPreview(file, &decoded);
        if (!listing && d->model->hasPreview(file) && !tooSmall(file, d->model->preview(file)))
            continue;
        if (!preview.isNull())
            d->showPreview(preview, file, decoded);
        if (preview.isNull() || tooSmall(file, preview))
            missing.append(file);
    }
    QStringList visible;
    for (int row = shown.first; row <= shown.second; ++row)
        visible.append(pathAt(row));
    const QSet<QString> wanted(missing.cbegin(), missing.cend());
    for (const QString &file : qAsConst(visible)) {
        if (wanted.contains(file))
            d->manager->requestPreview(file, previewSize, cell);
    }
    for (const QString &file : qAsConst(missing))
        d->manager->requestPreview(file, previewSize, cell);
    // Those asked for before and still waiting go ahead of the others, and
    // the decodes of the visible cells ahead of the kept ones' too.
    d->manager->promotePreviews(visible);
}

// The part of a cell its thumbnail fills, inside the delegate's inset.
QSize SelectImageWidget::cellPicture() const
{
    Cpalette *theme = CStyle::current();
    const int inset = theme ? theme->metric(1001) : 0;
    const QSize grid = d->view->gridSize();
    return QSize(qMax(1, grid.width() - 2 * inset), qMax(1, grid.height() - 2 * inset));
}

// The first and last of the filter model's rows on screen; last is below
// first when none is. The cells are laid out row after row in model order.
QPair<int, int> SelectImageWidget::visibleRows() const
{
    const QRect area = d->view->viewport()->rect();
    const int rows = d->filter->rowCount();
    const auto cell = [this](int row) { return d->view->visualRect(d->filter->index(row, 0)); };
    int low = 0;
    int high = rows;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (cell(middle).bottom() < area.top())
            low = middle + 1;
        else
            high = middle;
    }
    int first = -1;
    int last = -2;
    for (int row = low; row < rows; ++row) {
        const QRect rect = cell(row);
        if (rect.top() > area.bottom())
            break;
        if (!rect.intersects(area))
            continue;
        if (first < 0)
            first = row;
        last = row;
    }
    return first < 0 ? qMakePair(0, -1) : qMakePair(first, last);
}

QString SelectImageWidget::pathAt(int row) const
{
    return d->filter->index(row, 0).data(Qt::DisplayRole).toString();
}
