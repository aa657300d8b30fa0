#pragma once

class FileIdentity;
class QString;

// Before an action on the file the user sees (turn, delete, edit): the path
// must still name a regular file, the very one shown; else the user is told
// what changed, and the action is not taken.
namespace ShownFile {

bool isUnchanged(const QString &path, const FileIdentity &shown);

} // namespace ShownFile
