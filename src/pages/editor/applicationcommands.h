#pragma once

class AbstractTool;
class Document;
class QString;

// The application's document-wide commands as the editor's chrome calls them.
namespace ApplicationCommands {

Document *document();
// False when the filter engine is missing or broken: no filter and no
// enhancement tool then.
bool hasFilterEngine();
// True: the switch may happen.
bool canSwitchTool(AbstractTool *current, AbstractTool *next);
// True: the user cancelled, the action that asked must not run.
bool resolvePendingToolChanges();
void copyToClipboard();
void save();
void saveAs();
void flatten();
void newImage();
// An empty path asks for the file.
void openFile(const QString &path);

} // namespace ApplicationCommands
