#pragma once

#include <QStringList>

class QMimeData;

// The local picture files of a drop: every listed file of a readable format
// and the picture files directly inside every listed folder.
QStringList imageFilesFromMime(const QMimeData *mime);
