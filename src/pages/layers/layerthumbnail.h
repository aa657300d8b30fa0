#pragma once

#include "uilib/widgets/cwidgeticon.h"

#include <QScopedPointer>

class QImage;

// The picture of a layer row, covering its box with rounded corners: an icon
// of the repository by path, or a picture the row already holds in memory,
// reduced once to the box so that painting never touches the original.
class LayerThumbnail : public CWidgetIcon
{
    Q_OBJECT
public:
    explicit LayerThumbnail(QWidget *parent = nullptr);
    ~LayerThumbnail() override;

    // An icon scaled to cover the fixed box.
    void showIcon(const QString &path);
    // A copy of the picture reduced to cover the fixed box.
    void showPicture(const QImage &picture);
    bool hasPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
