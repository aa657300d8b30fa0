/*
 * Stacks a choice page and a sticker page and turns their signals into calls on the bound
 * document. The document is looked up when a signal arrives, so what comes before one is bound is
 * dropped. The other way round, a selection change in the document hands the selected object to
 * the settings provider, which is shown inside the choice page.
 */
#include "toolpanels/addimage/additemtool.h"

#include "dialogs/webcam/camerabackend.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "toolpanels/addimage/selectitemwidget.h"
#include "toolpanels/addimage/stickerstackedwidget.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"

#include <QStackedWidget>
#include <QVBoxLayout>

class AddItemTool::Private
{
public:
    QStackedWidget *pages = nullptr;
    SelectItemWidget *choice = nullptr;
    StickerStackedWidget *stickers = nullptr;
    ObjectSettingsProvider *provider = nullptr;
};

AddItemTool::AddItemTool(QWidget *parent)
    : AbstractTool(Enums::Tool::AddImage, parent)
    , d(new Private)
{
    d->pages = new QStackedWidget(this);
    // Made without a parent, as SelectItemWidget puts it into its scroll area.
    d->provider = new ObjectSettingsProvider;
    d->choice = new SelectItemWidget(d->pages, d->provider, d->pages);
    d->stickers = new StickerStackedWidget(d->pages);
    // The order fixes the indices: 0 is the choice page and 1 the sticker page, and the sticker
    // button in SelectItemWidget relies on this as well.
    d->pages->addWidget(d->choice);
    d->pages->addWidget(d->stickers);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->pages);

    connect(d->choice, &SelectItemWidget::addImage, this, [this](const QString &path) {
        if (auto *doc = qobject_cast<Document *>(document()))
            doc->addImageFromFile(path);
    });
    connect(d->choice, &SelectItemWidget::imageCaptured, this, [this](const QImage &image) {
        if (auto *doc = qobject_cast<Document *>(document()))
            doc->addImageItem(image, Enums::ImageSource::WebCam, QString());
    });
    connect(d->stickers, &StickerStackedWidget::buttonBackClick, this, [this] { d->pages->setCurrentIndex(0); });
    connect(d->stickers, &StickerStackedWidget::addSticker, this, [this](const QString &path) {
        if (auto *doc = qobject_cast<Document *>(document()))
            doc->addStickerItem(path);
        // Returns to the choice page even when there was no document to take the sticker.
        d->pages->setCurrentIndex(0);
    });
}

AddItemTool::~AddItemTool() = default;

void AddItemTool::retranslate()
{
    d->choice->retranslate();
    d->stickers->retranslate();
    d->provider->retranslate();
}

QString AddItemTool::title() const
{
    return QString();
}

void AddItemTool::setDocument(QObject *document)
{
    // The base stores the pointer first, because onSelectionChanged reads it back through
    // document().
    AbstractTool::setDocument(document);
    if (auto *doc = qobject_cast<Document *>(document))
        connect(doc, &Document::selectedGraphicsObject, this, &AddItemTool::onSelectionChanged);
}

void AddItemTool::activate()
{
    // Asked at each activation, so a camera plugged in or removed while the panel stays visible
    // shows up at the next one.
    d->choice->setWebcamAvailable(!CameraBackend::instance()->availableCameras().isEmpty());
}

QStackedWidget *AddItemTool::pages() const
{
    return d->pages;
}

SelectItemWidget *AddItemTool::choicePage() const
{
    return d->choice;
}

StickerStackedWidget *AddItemTool::stickerPage() const
{
    return d->stickers;
}

ObjectSettingsProvider *AddItemTool::settingsProvider() const
{
    return d->provider;
}

void AddItemTool::showEvent(QShowEvent *event)
{
    AbstractTool::showEvent(event);
    // Showing the panel again starts at the choice page, even if it was hidden with the stickers
    // open.
    d->pages->setCurrentIndex(0);
}

void AddItemTool::onSelectionChanged()
{
    auto *doc = qobject_cast<Document *>(document());
    // While another tool is active the provider keeps the object it had.
    if (!doc || doc->tool() != toolType())
        return;
    GraphicsObject *object = doc->selectedObject();
    bool ok = false;
    // The flag ok tells a real type from the 0 that stands for a missing object or a value that is
    // not a number. It stays false without an object, so an empty selection clears the provider
    // below.
    const int type = object ? object->value(QLatin1String("DrawingType")).toInt(&ok) : 0;
    if (ok && (type == Enums::ImageDrawing || type == Enums::StickerDrawing))
        d->provider->setObject(object);
    else
        d->provider->setObject(nullptr);
}
