#pragma once

#include "canvas/collage/collagesetting.h"
#include "canvas/layers/graphicslayer.h"

#include <QPixmap>
#include <QScopedPointer>

class CollageItem;
class GraphicsPath;

// The collage being made: a canvas of the template's size in the frame
// colour, one cell per template cell with its picture, the template's
// background and foreground pictures, and a highlight over the cell under
// the pointer. The cells' requests leave as signals; the undo commands that
// answer them call back into the layer, which never changes the document.
class GraphicsCollageLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsCollageLayer(QGraphicsItem *parent = nullptr);
    ~GraphicsCollageLayer() override;

    // Lays the cells out anew; cells below the new count keep their pictures.
    void setSetting(const Collage::Setting &setting);
    Collage::Setting setting() const;

    QColor frameColor() const;
    void setColor(const QColor &color) override;
    int frameWidth() const;
    void setFrameWidth(int width);

    // The document's picture goes into cell 0, which is named "root".
    void setRootPixmap(const QPixmap &pixmap);
    QPixmap rootPixmap() const;
    // The cell named "root", if any, shows the new picture.
    void updateRootPixmap(const QPixmap &pixmap);

    // Indices outside the cells are ignored.
    void setCellImage(int index, const QString &path);
    void clearCellImage(int index);
    void swapCells(int from, int to);

    // Reports the picture of the cell under the pointer for deletion.
    void deleteHoveredImage();
    int hoverIndex() const;
    GraphicsPath *hoverOutline() const;

    // The cell at index, made when missing.
    CollageItem *cell(int index);
    int cellCount() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void settingChanged(const Collage::Setting &setting);
    void addedImage(int index, const QString &path);
    void deletedImage(int index, const QString &path);
    void movedIndex(int from, int to);

private:
    void applySetting(const Collage::Setting &setting);
    void updateFrame();
    void showHoverOutline(int index);
    void hideHoverOutline(int index);
    CollageItem *existingCell(int index) const;

    class Private;
    QScopedPointer<Private> d;
};
