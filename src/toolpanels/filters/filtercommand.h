#pragma once

class CommandManager;
class GraphicsObject;

// Applies the filter preset to the document's picture as one undoable step;
// nothing is recorded when the filter gives no picture.
void addFilterCommand(CommandManager *manager, GraphicsObject *preset);
