#pragma once

#include <QStringList>

// The names of a folder's pictures as the gallery lists them: the files
// whose suffix is a readable format (any case), hidden ones left out, in
// order by name ignoring case: the names and order QDir::entryList gives
// with "*.<format>" name filters, at a fraction of its cost on a folder of
// thousands of files. The folder's hidden list is read once.
namespace FolderListing {

QStringList pictureNames(const QString &folder);

} // namespace FolderListing
