#pragma once

#include <QString>

// A variant of a file: the suffix goes just before the last ".".
QString iconVariantPath(const QString &path, const QString &suffix);

class CResourceCache;
// The icon repository's pixmap cache; null without a repository.
CResourceCache *iconCache();
