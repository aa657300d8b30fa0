#include "pages/gallery/grid/selectimagewidget.h"

#include "pages/gallery/grid/folderlisting.h"
#include "pages/gallery/grid/imagelibrarymodel.h"
#include "pages/gallery/grid/itemdelegate.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/proxymodel.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/recyclebin.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/cwidgettexticon.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QSize previewSize(434, 434);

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
    // Coalesces the scroll steps after which visible thumbnails go first.
    QTimer promoteTimer;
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
    d->promoteTimer.setSingleShot(true);
    d->promoteTimer.setInterval(0);

    connect(d->watcher, &QFileSystemWatcher::directoryChanged, this, [this] { d->relistTimer.start(); });
    connect(&d->relistTimer, &QTimer::timeout, this, [this] { setDirectory(d->watchedFolder); });
    connect(d->manager, &ImageManager::previewLoaded, this, &SelectImageWidget::onPreviewLoaded);
    connect(d->view, &ListView::keyPressed, this, &SelectImageWidget::onKeyPressed);
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit imageSelected(index.data(Qt::DisplayRole).toString());
    });
    connect(d->view->verticalScrollBar(), &QScrollBar::valueChanged, &d->promoteTimer,
            qOverload<>(&QTimer::start));
    connect(&d->promoteTimer, &QTimer::timeout, this,
            [this] { d->manager->promotePreviews(visiblePaths()); });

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

    const QDir folder(path);
    const QStringList names = FolderListing::pictureNames(folder.path());
    QStringList paths;
    paths.reserve(names.size());
    const QString prefix = folder.path() + QLatin1Char('/');
    for (const QString &name : names) {
        QString file;
        file.reserve(prefix.size() + name.size());
        paths.append(file.append(prefix).append(name));
    }
    d->model->setFiles(paths);
    d->filter->invalidate();

    // Cached thumbnails show at once; the visible cells' are decoded first.
    QStringList missing;
    for (const QString &file : qAsConst(paths)) {
        const QImage preview = d->manager->cachedPreview(file);
        if (preview.isNull())
            missing.append(file);
        else
            d->model->setPreview(preview, file);
    }
    d->filter->setFilterText(d->searchText);
    const QStringList visible = visiblePaths();
    for (const QString &file : visible) {
        if (missing.contains(file))
            d->manager->requestPreview(file, previewSize);
    }
    for (const QString &file : qAsConst(missing))
        d->manager->requestPreview(file, previewSize);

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
    d->promoteTimer.start();
}

void SelectImageWidget::removeFile(const QString &path)
{
    d->model->removeFile(path);
    updateEmptyState();
}

void SelectImageWidget::setCellSize(int size)
{
    d->view->setGridSize(QSize(size, size));
    d->promoteTimer.start();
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
    if (key == ListView::DeleteKey && RecycleBin::removeAfterConfirmation(path))
        removeFile(path);
}

void SelectImageWidget::onPreviewLoaded(const QImage &image, const QString &path)
{
    d->model->setPreview(image, path);
    emit modelChanged();
}

QStringList SelectImageWidget::visiblePaths() const
{
    QStringList paths;
    const QRect area = d->view->viewport()->rect();
    const int rows = d->filter->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = d->filter->index(row, 0);
        const QRect cell = d->view->visualRect(index);
        if (cell.top() > area.bottom())
            break;
        if (cell.intersects(area))
            paths.append(index.data(Qt::DisplayRole).toString());
    }
    return paths;
}
