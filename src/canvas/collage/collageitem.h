#pragma once

#include <QGraphicsObject>
#include <QPixmap>
#include <QScopedPointer>

class ClipShape;
class GraphicsPath;
class PixmapShape;

// One cell of a collage: placed at the top-left corner of its outline and
// turned about it, it holds the cell's ClipShape with the picture and the
// frame outline drawn over the picture. It reports a picture chosen for or
// dropped on the cell and a picture dragged in from another cell; it never
// changes the document itself.
class CollageItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit CollageItem(int index, QGraphicsItem *parent = nullptr);
    ~CollageItem() override;

    int index() const;
    // The picture's file path, or "root" for the document's picture.
    QString imageName() const;
    void setImageName(const QString &name);
    QString imagePath() const;
    void setImagePath(const QString &path);

    QPixmap pixmap() const;
    bool hasPixmap() const;
    // Scaled to cover the cell and centred on it; a null picture empties the cell.
    void setPixmap(const QPixmap &pixmap);
    // The frame outline; hidden for a pen of width 0.
    void setPen(const QPen &pen);
    QPen pen() const;
    // In canvas coordinates; an empty path changes nothing.
    void setCellPath(const QPainterPath &path);
    void setIconCenter(const QPointF &point);
    // The two cells exchange their pictures (refitted) and their paths.
    void swapImage(CollageItem *other);

    PixmapShape *picture() const;
    ClipShape *clip() const;
    GraphicsPath *outline() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void hoverEnter(int id);
    void hoverLeave(int id);
    void addedImage(int id, QString path);
    void moveIndex(int oldIndex, int newIndex);

private:
    void fitPicture();

    class Private;
    QScopedPointer<Private> d;
};
