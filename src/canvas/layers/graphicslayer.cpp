/*
 * Gives a layer its own object of the Layer kind, marked as non-drawing, and tells the user of
 * failures through one message box that both reporting methods share.
 */
#include "canvas/layers/graphicslayer.h"

#include "app/ui.h"
#include "document/graphicsobject.h"
#include "uilib/services/csystemtools.h"

GraphicsLayer::GraphicsLayer(const QString &name, QObject *parent)
    : GraphicsItem(new GraphicsObject(GraphicsObject::Layer, name), parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::NonDrawing));
}

void GraphicsLayer::reportNotEnoughMemory()
{
    reportFailure(QStringLiteral("Недостаточно памяти, чтобы выполнить это действие."));
}

void GraphicsLayer::reportFailure(const QString &text)
{
    CSystemTools *tools = CSystemTools::instance();
    // Without a tools instance the message is dropped silently.
    if (!tools)
        return;
    tools->messageBox(Ui::richMessage(QString(), text), QStringLiteral(" "), 6, QStringLiteral("OK"));
}
