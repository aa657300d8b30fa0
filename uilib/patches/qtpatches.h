#pragma once

namespace Glob {

// Replaces four Qt functions inside the running process with the library's
// versions: QApplication::widgetAt, QWindow::geometry,
// QTextDocument::setDefaultTextOption and QLabel::setText, in this order.
// Called once by the application object before any widget exists.
void installQtPatches();

} // namespace Glob
