#pragma once

#include "app/enums.h"
#include "canvas/layers/graphicslayer.h"
#include "document/imagesettings.h"

#include <QImage>
#include <QScopedPointer>

// The light-and-colour preview over the picture of the enhancement tool. It
// renders the target's picture through the filter engine with the current
// adjustments; the enhancement commands write its result into the document.
// Changes made in one event-loop turn are rendered once, at its end; every
// reader of the result gets the full pass of the latest values. While a
// slider is dragged the layer shows the pass at the size the view shows the
// picture, and the full picture once the drag pauses or ends.
class GraphicsEnhancementLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsEnhancementLayer(QObject *parent = nullptr);
    ~GraphicsEnhancementLayer() override;

    // Stored when not null; the layer does not become the target's child.
    void setTarget(GraphicsItem *target);
    GraphicsItem *target() const;

    // An editing run keeps the source uploaded, so that a change costs one pass.
    bool beginEditing();
    void endEditing();
    bool isEditing() const;
    // The target's picture again, adjustments zero, without the engine.
    void reloadSource();
    // Set while the user holds a slider's handle.
    void setDragging(bool dragging);
    bool isDragging() const;

    float value(Enums::ImageEnhancement kind) const;
    void setValue(Enums::ImageEnhancement kind, float value);
    // As setValue, with the result its pass gave a moment ago on this source
    // (a step's picture taken back): nothing is rendered again.
    void setValue(Enums::ImageEnhancement kind, float value, const QImage &rendered);
    // Of the source the adjustments apply to, to tell whether a picture was rendered from it.
    qint64 sourceKey() const;
    ImageSettings settings() const;
    void setSettings(const ImageSettings &settings);
    ImageSettings baseSettings() const;
    // The adjustments already in the source; added when the layer reports.
    void setBaseSettings(const ImageSettings &settings);

    // One complete pass over the source with the current adjustments; null
    // when the pass gave nothing (the layer then keeps its result).
    QImage render();
    void autoEnhance();
    // The corrected picture, at full size.
    QImage image() const;
    // What the layer paints now: the view-sized pass during a drag, else the result.
    QImage shownImage() const;

    // The field of the adjustment; 0 and nothing written for other kinds.
    static float settingsValue(const ImageSettings &settings, Enums::ImageEnhancement kind);
    static void setSettingsValue(ImageSettings &settings, Enums::ImageEnhancement kind, float value);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void settingsChanged(const ImageSettings &settings);

private:
    void schedulePass();
    void runPendingPass() const;
    void runFullPass() const;

    class Private;
    QScopedPointer<Private> d;
};
