// The operations of the document that replace or re-frame the root picture.

#include "document/document.h"

#include "app/application.h"
#include "app/ui.h"
#include "canvas/collage/collagesetting.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "uilib/services/csystemtools.h"

#include <QPainter>
#include <QTransform>

namespace {

const QLatin1String KeyImage("Image");
const QLatin1String KeyResolution("Resolution");
const QLatin1String KeyOriginal("Original");

// Without a CSystemTools instance the message is dropped, and applyFilter still reports the
// failure through its return value.
void showFilterError()
{
    CSystemTools *tools = CSystemTools::instance();
    if (!tools)
        return;
    tools->messageBox(Ui::richMessage(QString(), QStringLiteral("Не удалось применить фильтр.")),
                      QStringLiteral(" "), 6, QStringLiteral("OK"));
}

} // namespace

// The same key also holds whatever setRootImage and applyFilter last stored, so callers get the
// picture with earlier edits in it.
QImage Document::rootImage() const
{
    return rootObject() ? rootObject()->valueAs<QImage>(KeyImage) : QImage();
}

// Falls back to the root's own picture when another tool is current, when there is no scene or
// layer, or when the layer has no picture yet.
QImage Document::shownRootImage() const
{
    GraphicsEnhancementLayer *layer = tool() == Enums::Tool::ImageEnhancement && scene() ? scene()->enhancementLayer() : nullptr;
    const QImage corrected = layer ? layer->image() : QImage();
    return corrected.isNull() ? rootImage() : corrected;
}

void Document::setImageRect(const QSize &size)
{
    if (RenderEngine *engine = scene())
        engine->setImageRect(0, 0, size.width(), size.height());
}

// The signal comes last so that receivers already find the new picture, "Resolution" and scene
// rectangle in place.
void Document::setRootImage(const QImage &image, bool fitView)
{
    GraphicsObject *root = rootObject();
    // A picture that could not be made never replaces the one there is.
    if (!root || image.isNull())
        return;
    // Set while a collage is shown, the picture is that collage (merged in),
    // and a file the collage was saved to is now the root picture's; a
    // program-made file of the picture before has had its day.
    if (showsCollage()) {
        // The two paths have to be compared before setRootFilePath below makes them equal, or the
        // file of the earlier picture would never be removed.
        if (filePath() != rootFilePath())
            removeNewImageFile();
        setRootFilePath(filePath());
    }
    root->setValue(KeyImage, image);
    root->setValue(KeyResolution, image.size());
    setImageRect(image.size());
    emit resized(image.size(), fitView);
}

void Document::flipImage(bool horizontal, bool vertical)
{
    if (!rootObject())
        return;
    // A scale of -1 mirrors an axis; QImage::transformed drops the resulting negative offset, so
    // the mirrored picture again starts at (0, 0) with its size unchanged.
    const QTransform mirror = QTransform::fromScale(horizontal ? -1 : 1, vertical ? -1 : 1);
    setRootImage(rootImage().transformed(mirror, Qt::FastTransformation), false);
}

// The canvas takes the bounds of the turned picture: 400 x 300 turned by 90 degrees becomes 300 x
// 400.
void Document::rotateImage(double degrees)
{
    if (!rootObject())
        return;
    QTransform rotation;
    rotation.rotate(degrees);
    const QImage rotated = rootImage().transformed(rotation, Qt::FastTransformation);
    if (RenderEngine *engine = scene())
        engine->setSceneRect(QRectF(rotated.rect()));
    setRootImage(rotated, false);
}

// With size equal to the source's size this is a plain crop: source (100, 50, 200 x 150) into 200
// x 150 copies those pixels unscaled. A source of the whole 800 x 600 picture into 400 x 300
// halves it.
void Document::resizeImage(const QSize &size, const QRect &source, bool fitView)
{
    if (!rootObject())
        return;
    // A picture that cannot be made would leave the canvas without one.
    QImage resized(size, QImage::Format_ARGB32_Premultiplied);
    if (resized.isNull())
        return;
    // A QImage made from a size has uninitialised pixels, so whatever the drawing leaves uncovered
    // would otherwise show garbage.
    resized.fill(Qt::transparent);
    QPainter painter(&resized);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), rootImage(), QRectF(source));
    // The painter has to let go of the picture before it is passed on as an implicitly shared
    // value.
    painter.end();
    setRootImage(resized, fitView);
}

void Document::setItemImage(GraphicsItem *item, const QImage &image)
{
    GraphicsObject *object = item ? item->object() : nullptr;
    if (!object)
        return;
    // The root goes through setRootImage because the canvas size depends on its picture; for other
    // objects only their own value changes.
    if (object->objectType() == GraphicsObject::Root)
        setRootImage(image, true);
    else
        object->setValue(KeyImage, image);
}

// The input is the root's current picture, so filters applied one after another add up. Only a
// failed pass shows the message; a missing picture, preset, scene or root item returns false
// silently.
bool Document::applyFilter(GraphicsObject *preset)
{
    const QImage picture = rootImage();
    if (picture.isNull() || !preset)
        return false;
    preset->setValue(KeyOriginal, picture);
    if (!scene() || !scene()->rootItem())
        return false;

    Application *app = Application::instance();
    OpenGLContext *engine = app ? app->openGLContext() : nullptr;
    const QImage filtered = engine ? engine->applyFilterObject(picture, preset) : QImage();
    // A failed pass (no engine, a picture above the texture limit) gives nothing.
    if (filtered.isNull()) {
        showFilterError();
        return false;
    }
    // A picture that wasn't null came from the root object, so the root exists here. The value is
    // set directly, which leaves "Resolution" alone and sends no resized signal.
    rootObject()->setValue(KeyImage, filtered);
    return true;
}

void Document::showRootImage()
{
    GraphicsObject *root = rootObject();
    if (!root)
        return;
    if (RenderEngine *engine = scene()) {
        if (engine->rootItem())
            engine->rootItem()->setVisible(true);
        if (engine->collageLayer())
            engine->collageLayer()->setVisible(false);
    }
    // The document's file is switched back before resized goes out, so its receivers see the root
    // picture's path.
    showRootFile();
    const QSize size = rootImage().size();
    root->setValue(KeyResolution, size);
    setImageRect(size);
    emit resized(size, true);
}

void Document::setCollageLayer(GraphicsCollageLayer *layer)
{
    if (!layer || !scene())
        return;
    scene()->setCollageLayer(layer);
    // Setting the same layer again must not connect it twice, or each template change would run
    // onCollageChanged more than once.
    connect(layer, &GraphicsCollageLayer::settingChanged, this, &Document::onCollageChanged,
            Qt::UniqueConnection);
}

void Document::onCollageChanged(const Collage::Setting &setting)
{
    GraphicsObject *root = rootObject();
    RenderEngine *engine = scene();
    if (!root || !engine)
        return;
    // The template without a collage is recognised by its preview alone, and exactly one of root
    // item and collage layer is then made visible.
    const bool noCollage = setting.preview == Application::defaultCollageSetting().preview;
    if (engine->rootItem())
        engine->rootItem()->setVisible(noCollage);
    GraphicsCollageLayer *layer = engine->collageLayer();
    if (layer)
        layer->setVisible(!noCollage);

    if (noCollage)
        showRootFile();
    // The canvas follows what is shown: the root picture's size without a collage, otherwise the
    // canvas size of the template.
    const QSize canvas = noCollage ? rootImage().size() : setting.canvasSize;
    root->setValue(KeyResolution, canvas);
    setImageRect(canvas);
    // The next template starts from the picture as it is now.
    if (noCollage && layer && engine->view())
        layer->setRootPixmap(engine->view()->renderImage());
    emit resized(canvas, true);
}
