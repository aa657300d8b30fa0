#pragma once

#include "app/enums.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QScopedPointer>

namespace Collage {
struct Setting;
}

class CommandManager;
class GraphicsCollageLayer;
class GraphicsItem;
class GraphicsObject;
class GraphicsTextItem;
class LayerItemWidget;
class ObjectSettingsProvider;
class RenderEngine;
class WorkplaceView;

// The open picture: the root object with the picture, the items registered
// on it, the scene, the undo layer, the built-in filter presets, the current
// tool and drawing mode, the selection and the state of the file. One exists
// per process and is reset by every opened picture.
class Document : public QObject
{
    Q_OBJECT
public:
    Document();
    ~Document() override;

    void createScene(WorkplaceView *view);
    void setObjectSettingsProvider(ObjectSettingsProvider *provider);

    void openImage(const QString &path, const QImage &image, bool newImageFile);
    QPixmap renderToPixmap(const QRectF &rect);
    QPixmap grabView();

    GraphicsItem *addImageItem(const QImage &image, Enums::ImageSource source, const QString &path);
    void addImageFromFile(const QString &path);
    GraphicsItem *addStickerItem(const QString &svgPath);
    // Null while the drawing mode is no shape.
    GraphicsItem *createShapeItem();
    GraphicsTextItem *createTextItem(const QPointF &position);
    // The kept values of the object's settings panel go to the object.
    void applyPanelValues(GraphicsObject *object);

    // Registration; only the undo commands call these.
    void addItem(GraphicsItem *item);
    void removeItem(GraphicsItem *item);

    // An edit in the panel of the selected object.
    void onChangedValue(QLatin1String key, const QVariant &value);

    void setTool(Enums::Tool tool);
    void restorePreviousTool();
    Enums::Tool tool() const;
    void setDrawingType(Enums::DrawingType type);
    Enums::DrawingType drawingType() const;

    QString filePath() const;
    void setFilePath(const QString &path);
    bool isNewImageFile() const;
    void setNewImageFile(bool newImageFile);
    void removeNewImageFile();
    bool isModified() const;
    // The collage tool is current with a template other than the no-collage one.
    bool showsCollage() const;
    bool hasObjects() const;

    // The root object's "Image"; null without a root object.
    QImage rootImage() const;
    // The root picture as it is seen: while the enhancement tool is in use,
    // its layer's corrected picture, which the root gets when the tool is left.
    QImage shownRootImage() const;
    // The root picture. Each keeps "Resolution", the scene and the view in
    // step and reports the canvas size through resized; none records an undo step.
    void setRootImage(const QImage &image, bool fitView);
    void flipImage(bool horizontal, bool vertical);
    void rotateImage(double degrees);
    // The source rectangle of the picture is scaled into the new size.
    void resizeImage(const QSize &size, const QRect &source, bool fitView);
    void setItemImage(GraphicsItem *item, const QImage &image);
    // False when the pass gave nothing; the picture then stays as it was.
    bool applyFilter(GraphicsObject *preset);
    // Back from a collage to the document's picture.
    void showRootImage();
    void setCollageLayer(GraphicsCollageLayer *layer);

    void createFilterPresets();
    QList<GraphicsObject *> filters() const;
    void updateFilterPreviews();

    GraphicsObject *selectedObject() const;
    GraphicsObject *rootObject() const;
    RenderEngine *scene() const;
    CommandManager *commandManager() const;

signals:
    void changedTool(Enums::Tool tool);
    void selectedGraphicsObject();
    void resized(const QSize &size, bool fitView);
    void fileChanged(const QString &path);
    void projectCreated(const QString &path, const QSize &size);
    void projectSaved(const QString &path);
    void itemAdded(GraphicsItem *item);
    void itemRemoved(GraphicsItem *item);

private:
    // The file of the root picture, which a shown collage saved elsewhere does not change.
    void setRootFilePath(const QString &path);
    QString rootFilePath() const;
    // The root picture is shown again: its file is the document's.
    void showRootFile();
    void changeTool(Enums::Tool tool);
    void onItemSelected(GraphicsItem *item, bool on);
    void onLayerRemoveRequest(LayerItemWidget *row);
    void pushWhenCreated(GraphicsItem *item);
    void placeInView(GraphicsItem *item, const QSize &size);
    void selectItem(GraphicsItem *item);
    WorkplaceView *view() const;
    void setImageRect(const QSize &size);
    void onCollageChanged(const Collage::Setting &setting);

    class Private;
    QScopedPointer<Private> d;
};
