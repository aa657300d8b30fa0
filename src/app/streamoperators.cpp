/*
 * Registers shared value types and their stream operators with Qt's meta-type system, which
 * QVariant consults when it saves or loads a custom type.
 */
#include "app/streamoperators.h"

#include "app/enumstreams.h"
#include "app/hotkeysstream.h"
#include "app/imageanimation.h"
#include "app/properties.h"
#include "document/shadow.h"

void registerStreamOperators()
{
    // Registered by name only: no stream operators are given for it here.
    qRegisterMetaType<ImageAnimation>("ImageAnimation");
    qRegisterMetaTypeStreamOperators<Enums::ShapeType>("Enums::ShapeType");
    qRegisterMetaTypeStreamOperators<Enums::TextAlign>("Enums::TextAlign");
    qRegisterMetaTypeStreamOperators<Enums::DrawingType>("Enums::DrawingType");
    qRegisterMetaTypeStreamOperators<Enums::ArrowType>("Enums::ArrowType");
    qRegisterMetaTypeStreamOperators<Shadow::Data>("Shadow::Data");
    Shadow::registerMetaType();
    qRegisterMetaTypeStreamOperators<Properties>("Properties");
    qRegisterMetaTypeStreamOperators<Hotkeys>("Hotkeys");
}
