#pragma once

#include "document/graphicsitem.h"

#include <QImage>
#include <QScopedPointer>

// Shows the document's picture: presents the root object and paints its
// "Image" as the canvas background. The picture's objects are its children,
// so they are clipped to it. It is never selected or moved. Picture files
// dropped on it are added as image objects.
class GraphicsRootItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsRootItem(GraphicsObject *root, QObject *parent = nullptr);
    ~GraphicsRootItem() override;

    QImage image() const;

    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
