#pragma once

#include "uilib/widgets/cpanel.h"

#include <QPair>
#include <QScopedPointer>

class ImageManager;
class ListView;

// The folder grid: thumbnails of every readable, not hidden picture of the
// folder, re-listed a second after the folder changes on disk, searchable by
// base name; Return or a double click opens a picture, Delete moves it to
// the recycle bin. An empty result shows a message instead. A big folder's
// thumbnails are decoded and kept for the cells around the visible ones only.
class SelectImageWidget : public CPanel
{
    Q_OBJECT
public:
    SelectImageWidget(ImageManager *manager, QWidget *parent = nullptr);
    ~SelectImageWidget() override;

    void setDirectory(const QString &path);
    void setFilterText(const QString &text);
    void removeFile(const QString &path);
    void setCellSize(int size);

    ListView *listView() const;
    QWidget *emptyStatePanel() const;
    QString emptyText() const;

    void retranslate();
    void applyStyle() override;

signals:
    void imageSelected(const QString &path);
    void modelChanged();
    // The folder changed on disk and was listed again.
    void relisted();

private:
    void updateEmptyText();
    void updateEmptyState();
    void onKeyPressed(int key);
    bool isShownUnchanged(const QString &path);
    void onPreviewLoaded(const QImage &image, const QString &path);
    void updateThumbnails(bool listing);
    QPair<int, int> visibleRows() const;
    QString pathAt(int row) const;
    QSize cellPicture() const;

    class Private;
    QScopedPointer<Private> d;
};
