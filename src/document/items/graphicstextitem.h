#pragma once

#include "document/graphicsitem.h"

// A text object typed on the canvas.
class GraphicsTextItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsTextItem(GraphicsObject *object, QObject *parent = nullptr);

    QString text() const;
    bool isEditing() const;

signals:
    void textChanged(const QString &text);
};
