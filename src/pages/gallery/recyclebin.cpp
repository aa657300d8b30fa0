#include "pages/gallery/recyclebin.h"

#include <QFile>

namespace {

RecycleBin *current = nullptr;

} // namespace

RecycleBin::~RecycleBin() = default;

RecycleBin *RecycleBin::instance()
{
    static RecycleBin desktop;
    return current ? current : &desktop;
}

void RecycleBin::setInstance(RecycleBin *bin)
{
    current = bin;
}

bool RecycleBin::moveToTrash(const QString &path, QString *error)
{
    QFile file(path);
    if (file.moveToTrash())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
