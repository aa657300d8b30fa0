#pragma once

#include <QImage>
#include <QString>

// The open document as it would be saved: its file and its whole picture.
// Both are empty while no picture is open.
struct DocumentPicture
{
    QString filePath;
    QImage picture;
};

DocumentPicture openDocumentPicture();
