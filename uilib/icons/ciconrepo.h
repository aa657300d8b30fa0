#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CIcon;
class CResourceCache;

// Keeps one icon per path for the whole run, so that all widgets share it,
// and caches the rendered pixmaps.
class CIconRepo : public QObject
{
    Q_OBJECT

public:
    explicit CIconRepo(QObject *parent = nullptr);
    ~CIconRepo() override;

    // The application's repository; null without the library's application object.
    static CIconRepo *instance();

    // Never null: a path that does not exist gives the shared invalid icon.
    CIcon *icon(const QString &path);
    CIcon *iconUtf8(const char *path);
    // Registers and takes over an icon under its path unless one is there already.
    void addIcon(CIcon *icon);

    CResourceCache *cache() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
