#pragma once

class CommandManager;
class Document;
class QGraphicsItem;
class QImage;
class QObject;

namespace Util {

// The document whose scene shows the item, else the application's document.
Document *documentOf(const QGraphicsItem *item);
// That document's undo layer; null without a document.
CommandManager *commandManagerOf(const QGraphicsItem *item);
// The "Image" of a graphics item's object; null when absent or no picture.
QImage pictureOf(const QObject *target);

} // namespace Util
