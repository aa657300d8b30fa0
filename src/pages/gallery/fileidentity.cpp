/*
 * Reads a path's file status with a single stat call and compares two such readings field by
 * field.
 */
#include "pages/gallery/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

FileIdentity FileIdentity::of(const QString &path)
{
    FileIdentity identity;
    struct stat status;
    // stat follows links, so a link has its target's identity. Any failure gives the default
    // identity, and two paths that both fail compare equal.
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &status) != 0)
        return identity;
    // Devices, sockets and the like become Other: they exist but are neither file nor folder.
    identity.m_kind = S_ISREG(status.st_mode) ? File : S_ISDIR(status.st_mode) ? Folder : Other;
    identity.m_size = qint64(status.st_size);
    // To the nanosecond: two writes within a second differ.
    identity.m_modifiedSeconds = qint64(status.st_mtim.tv_sec);
    identity.m_modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    identity.m_inode = quint64(status.st_ino);
    return identity;
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    return m_kind == other.m_kind && m_size == other.m_size && m_modifiedSeconds == other.m_modifiedSeconds
           && m_modifiedNanoseconds == other.m_modifiedNanoseconds && m_inode == other.m_inode;
}
