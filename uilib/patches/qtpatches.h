#pragma once

namespace Glob {

// Replaces four Qt functions inside the running process with the library's
// versions: QApplication::widgetAt, QWindow::geometry,
// QTextDocument::setDefaultTextOption and QLabel::setText, in this order.
// Called once by the application object before any widget exists; each patch
// that cannot be installed leaves its Qt function as it is.
//
// With the QLabel::setText patch a label class hears of real text changes,
// also those made from inside Qt (QLabel::setNum, a QLabel* caller), by
// naming the signal to emit in its class information:
//     Q_CLASSINFO("uilibTextChangedSignal", "textChanged()")
void installQtPatches();

} // namespace Glob
