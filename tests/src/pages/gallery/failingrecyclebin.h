#pragma once

#include "pages/gallery/recyclebin.h"

#include <QStringList>

// A recycle bin that refuses every file, in place of the desktop's for as
// long as it lives.
class FailingRecycleBin : public RecycleBin
{
public:
    FailingRecycleBin() { RecycleBin::setInstance(this); }
    ~FailingRecycleBin() override { RecycleBin::setInstance(nullptr); }

    bool moveToTrash(const QString &path, QString *error) override
    {
        asked << path;
        if (error)
            *error = QStringLiteral("The bin is full");
        return false;
    }

    QStringList asked;
};
