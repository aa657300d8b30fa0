#pragma once

class CommandManager;
class Document;
class QGraphicsItem;

namespace Util {

// The document whose scene shows the item, else the application's document.
Document *documentOf(const QGraphicsItem *item);
// That document's undo layer; null without a document.
CommandManager *commandManagerOf(const QGraphicsItem *item);

} // namespace Util
