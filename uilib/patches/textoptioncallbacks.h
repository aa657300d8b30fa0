#pragma once

class QObject;
class QTextDocument;
class QTextOption;

namespace Glob {

class ITextOptionCallback;

// The first text document among owner's descendants gets its default text
// option through callback. The registry does not own the callback; the entry
// goes when the owner is destroyed or unregisters.
void registerTextOptionCallback(QObject *owner, ITextOptionCallback *callback);
void unregisterTextOptionCallback(QObject *owner);

// The option that document should receive: adjusted by the callback of the
// first registered owner whose document it is. False when none matched.
bool adjustTextOptionFor(const QTextDocument *document, const QTextOption &option,
                         QTextOption *adjusted);

} // namespace Glob
