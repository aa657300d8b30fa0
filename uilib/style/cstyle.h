#ifndef UILIB_STYLE_CSTYLE_H
#define UILIB_STYLE_CSTYLE_H

#include <QObject>
#include <QString>

class CDrawable;
class CSystemTools;
class Cpalette;

// The style registry: the registered themes, the current one, and every
// themed object, which is re-themed in construction order when the theme
// changes. Neither themes nor drawables are owned.
class CStyle : public QObject
{
    Q_OBJECT
public:
    explicit CStyle(CSystemTools *parent);
    ~CStyle() override;

    // The theme of the running application; null only without a services object.
    static Cpalette *current();

    void registerStyle(Cpalette *theme);
    bool setStyle(const QString &id);
    Cpalette *currentPalette();

    void registerDrawable(CDrawable *drawable);
    void unregisterDrawable(CDrawable *drawable);

private:
    void installProxyStyle();

    class Private;
    Private *d;
};

#endif
