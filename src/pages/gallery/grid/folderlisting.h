#pragma once

#include <QStringList>

// The paths of a folder's pictures as the gallery lists them: the folder's
// path, "/" and the name of every file whose suffix is a readable format
// (any case), hidden ones left out, in order by name ignoring case. The
// names and order QDir::entryList gives with "*.<format>" name filters, at a
// fraction of its cost on a folder of thousands of files; the folder's
// hidden list is read once.
namespace FolderListing {

QStringList picturePaths(const QString &folder);

} // namespace FolderListing
