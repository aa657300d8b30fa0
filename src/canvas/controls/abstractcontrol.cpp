/*
 * Stores the id and target of a canvas control and supplies defaults for subclasses: an empty
 * bounding rect, no painting and nothing to retranslate.
 */
#include "canvas/controls/abstractcontrol.h"

AbstractControl::AbstractControl(int id, QObject *parent)
    : QObject(parent)
    , m_id(id)
{
}

AbstractControl::~AbstractControl() = default;

int AbstractControl::id() const
{
    return m_id;
}

void AbstractControl::retranslate()
{
}

void AbstractControl::setTarget(QObject *target)
{
    m_target = target;
}

QObject *AbstractControl::target() const
{
    return m_target;
}

QPainterPath AbstractControl::controlShape() const
{
    // These are item coordinates; they equal scene coordinates while the control sits
    // untransformed at the scene origin.
    return shape();
}

QRectF AbstractControl::boundingRect() const
{
    return QRectF();
}

void AbstractControl::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
