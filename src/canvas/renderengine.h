#pragma once

#include "app/enums.h"

#include <QGraphicsScene>
#include <QScopedPointer>

class AbstractControl;
class GraphicsBlurLayer;
class GraphicsCollageLayer;
class GraphicsEnhancementLayer;
class GraphicsFrameLayer;
class GraphicsItem;
class GraphicsObject;
class GraphicsPenLayer;
class GraphicsRootItem;
class WorkplaceView;

// What one tool lets one kind of object do.
struct ItemModificationRule
{
    qint32 tool;
    qint32 type;
    qint32 flags;
};

// The editor's scene, one per document: the item of the picture (root item),
// the layers on and above it, the six on-canvas controls by id, the current
// object item and tool, and the rules that tell every item which edits the
// current tool allows. Input is handled by the scene's event filter.
class RenderEngine : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit RenderEngine(QObject *parent = nullptr);
    ~RenderEngine() override;

    // Creates the layers and controls; once, by the view that shows the scene.
    void setView(WorkplaceView *view);
    WorkplaceView *view() const;

    // Replaces the root item (and the items on it) and re-attaches layers and controls.
    void setRootObject(GraphicsObject *root);
    void setImageRect(double x, double y, double width, double height);
    void setSceneRect(const QRectF &rect);

    void setTool(Enums::Tool tool);
    Enums::Tool tool() const;

    void setCurrentItem(GraphicsItem *item);
    GraphicsItem *currentItem() const;
    void deselectAll();
    void addGraphicsItem(GraphicsItem *item);

    void setCollageLayer(GraphicsCollageLayer *layer);
    GraphicsCollageLayer *collageLayer() const;
    QRectF contentRect() const;

    AbstractControl *control(int id) const;
    AbstractControl *visibleControl() const;
    void hideControls();
    void restoreControls();
    void retranslateControls();

    Enums::ItemModification itemModifications(Enums::DrawingType type) const;

    GraphicsRootItem *rootItem() const;
    GraphicsFrameLayer *frameLayer() const;
    GraphicsPenLayer *penLayer() const;
    GraphicsBlurLayer *blurLayer() const;
    GraphicsEnhancementLayer *enhancementLayer() const;

    void setCheckerboardVisible(bool visible);
    void setPlaceholdersVisible(bool visible);
    bool placeholdersVisible() const;

signals:
    void doubleClicked();
    void selectedTool(Enums::Tool tool);
    void currentItemChanged();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void createControls();
    void registerControl(AbstractControl *control);
    void targetPictureControls();

    class Private;
    QScopedPointer<Private> d;
};
