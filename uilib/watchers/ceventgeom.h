#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// Reports a widget's visibility, parent and geometry whenever they change.
// The mode picks the geometry: 0 in the parent, 1 in the top-level window,
// 2 on the screen.
class CEventGeom : public QObject
{
    Q_OBJECT

public:
    CEventGeom(QWidget *widget, int mode);
    ~CEventGeom() override;

    bool eventFilter(QObject *object, QEvent *event) override;

signals:
    void visibilityChanged(bool value);
    void geometryChanged(QRect value);
    void windowGeometryChanged(QRect value);
    void screenGeometryChanged(QRect value);
    void parentWidgetChanged(QWidget *parent);

private:
    void checkVisibility();
    void checkParent();
    void checkGeometry();
    void updateWindowFilter();

    struct Private;
    Private *d;
};
