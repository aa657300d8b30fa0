#pragma once

#include <QObject>

class CChadowLine;
class QAbstractScrollArea;

// Shadow lines on the inside edges of a scroll area. An auto edge's line
// shows only while content lies beyond that edge.
class CShadowInner : public QObject
{
    Q_OBJECT

public:
    CShadowInner(QAbstractScrollArea *area, QObject *parent);
    ~CShadowInner() override;

    Qt::Edges edges() const;
    void setEdges(Qt::Edges edges, int styleType, Qt::Edges autoEdges);
    CChadowLine *line(Qt::Edge edge) const;

private:
    class Private;
    Private *d;
};
