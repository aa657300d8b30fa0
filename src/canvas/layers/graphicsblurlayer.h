#pragma once

#include "canvas/layers/blurelement.h"
#include "canvas/layers/graphicslayer.h"

#include <QList>
#include <QScopedPointer>

class QElapsedTimer;

// The blur brush's layer over the picture, a child of its target. Under each
// stroke the picture gives way, with the brush's strength as opacity, to a
// strongly blurred copy of itself. The layer keeps the finished strokes so
// that undo can take the last one back or rebuild the picture from the
// source; it never changes the document itself. Its own object carries the
// brush: "Size" (screen pixels), "Strength" (percent) and "BlurAllowed".
// Adding or taking back a stroke redraws only its box; the blurred copy is
// made, tile by tile, where the brush is held over the picture and where the
// strokes after it reach.
class GraphicsBlurLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsBlurLayer(QObject *parent = nullptr);
    ~GraphicsBlurLayer() override;

    // Ignored when null; the layer becomes the target's child.
    void setTarget(GraphicsItem *target);
    GraphicsItem *target() const;
    void reloadFromTarget();

    // A new picture to blur: the strokes are dropped.
    void setSourceImage(const QImage &image);
    QImage sourceImage() const;
    // The source with every finished stroke.
    QImage resultImage() const;
    // A stroke given faster than it can be blurred is finished first.
    QList<BlurElement> elements() const;
    // As they stand: the last stroke's patch is null while it is still drawn in.
    int strokeCount() const;
    BlurElement lastStroke() const;
    void addElement(const BlurElement &element);
    // As addElement for each, with one rebuild.
    void addElements(const QList<BlurElement> &elements);
    // The source with the strokes already drawn into result, as a bake left
    // them: nothing is drawn again. A result that is not of the picture the
    // strokes are drawn on (its size or format) is made again from the source.
    void restore(const QImage &source, const QImage &result, const QList<BlurElement> &elements);
    // Only after a matching addElement.
    void removeLastElement();
    // Strokes and working pictures go; the source stays.
    void clear();
    void rebuild();

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    bool event(QEvent *event) override;

private:
    struct Piece;
    void onObjectValueChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue);
    // Makes ready what a stroke needs, when the brush is switched on.
    void prepare();
    // The blur under the brush at scenePos, made while the pointer moves
    // over the picture: a press there paints at once.
    void prepareUnder(const QPointF &scenePos);
    // False when the stroke could not begin.
    bool press(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    Piece pieceOf(const BlurElement &element) const;
    // The stroke on the screen's copy, when the view reduces the picture.
    void startPreview();
    // The screen's copy of picture made ready; false when the view does not reduce it.
    bool readyPreview(const QImage &picture);
    // False when no copy of the reduced picture could be made.
    bool setPreviewBase(const QImage &reduced);
    void showPiece(const Piece &piece);
    void showPieces(bool repaint = true);
    // False when the time ran out first (untilMs on clock; -1: no limit).
    bool drawPiece(Piece &piece, qint64 untilMs, const QElapsedTimer *clock = nullptr);
    bool drawPieces(qint64 untilMs, const QElapsedTimer *clock, bool repaint = true);
    // The picture's own copy, once shared with the document's.
    bool copyPicture(qint64 untilMs, const QElapsedTimer *clock);
    void runWork();
    // Every piece drawn and a released stroke kept, now.
    void complete();
    // False when the stroke was refused: it is then neither drawn nor kept.
    bool finishStroke();
    void commitStroke();
    double brushWidth() const;

    class Private;
    QScopedPointer<Private> d;
};
