#pragma once

#include <QString>

// Which version of a file a path names, told without reading it: the kind
// of entry, its size, modification time and inode. A file rewritten in
// place or replaced under its name gets another identity; so does a folder
// put in its place.
class FileIdentity
{
public:
    // Nothing at the path.
    FileIdentity() = default;

    static FileIdentity of(const QString &path);

    bool exists() const { return m_kind != None; }
    // A regular file, or a link to one.
    bool isFile() const { return m_kind == File; }
    bool isFolder() const { return m_kind == Folder; }

    bool operator==(const FileIdentity &other) const;
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }

private:
    enum Kind { None, File, Folder, Other };

    Kind m_kind = None;
    qint64 m_size = 0;
    qint64 m_modifiedSeconds = 0;
    qint64 m_modifiedNanoseconds = 0;
    quint64 m_inode = 0;
};
