/*
 * Installs a theme with an accent colour of its own and has the gallery window grabbed to image
 * files. The callback supplies each file's path, with the display scale in its name.
 */
#include <QtTest>

#include <QDir>

#include "../themedtestmain.h"
#include "gallerywindow.h"
#include "uilib/style/cpalette.h"

namespace {

// The base theme leaves the accent colour to the application; the gallery gives one.
class GalleryTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("GalleryTheme"); }
    QColor color(int role) const override
    {
        return role == 0 ? QColor(0x2f, 0x6f, 0xe4) : Cpalette::color(role);
    }
};

double scale()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
}

QString shotPath(const QString &name)
{
    // Saving an image doesn't create missing directories. At scale 1 the name "a" gives
    // "a-1x.png".
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/%1-%2x.png").arg(name).arg(scale());
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void wholeLibrary();
};

void TestGallery::wholeLibrary()
{
    auto *theme = new GalleryTheme(CSystemTools::instance());
    // The theme must be registered before setStyle() can find it by its id.
    CSystemTools::instance()->style()->registerStyle(theme);
    QVERIFY(CSystemTools::instance()->style()->setStyle(theme->styleId()));
    grabGallery(&shotPath);
}

UILIB_THEMED_TEST_MAIN(TestGallery)
#include "tst_gallery.moc"
