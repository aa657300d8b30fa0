/*
 * Lays out a heading and a row of three buttons above a scroll area that holds a widget handed in
 * by the caller. The image and webcam buttons end in a signal carrying a path or a picture, and
 * adding it is left to the receiver; the sticker button turns the page of the caller's stack
 * directly. The constructor sets no texts, so retranslate has to run before the panel reads
 * properly.
 */
#include "toolpanels/addimage/selectitemwidget.h"

#include "dialogs/webcam/webcamdialog.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QPointer>
#include <QStackedWidget>

class SelectItemWidget::Private
{
public:
    CWidgetText *title = nullptr;
    CButton *image = nullptr;
    CButton *webcam = nullptr;
    CButton *sticker = nullptr;
    // Guarded because the stack belongs to the caller: once it is destroyed this is null and the
    // sticker button does nothing.
    QPointer<QStackedWidget> pages;
    // Remembered so that retranslate can set the webcam button's tooltip anew without asking for
    // the cameras. Until setWebcamAvailable is first called, the button counts as usable.
    bool webcamAvailable = true;
};

SelectItemWidget::SelectItemWidget(QStackedWidget *pages, QWidget *content, QWidget *parent)
    : CPanel(-1, parent)
    , d(new Private)
{
    d->pages = pages;
    d->title = new CWidgetText(1072, this);
    d->image = new CButton(1024, QStringLiteral(":/svg/addimagetool/add_image.svg"), this);
    d->webcam = new CButton(1024, QStringLiteral(":/svg/addimagetool/web_camera.svg"), this);
    d->sticker = new CButton(1024, QStringLiteral(":/svg/addimagetool/sticker.svg"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(24, 16, 24, 16);
    top->setSpacing(16);
    top->addWidget(d->title);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    buttons->addWidget(d->image);
    buttons->addWidget(d->webcam);
    buttons->addWidget(d->sticker);
    top->addLayout(buttons);
    layout->addLayout(top);
    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    auto *area = new CScrollArea(39, this);
    // Lets the content follow the area's size instead of keeping its own.
    area->setWidgetResizable(true);
    area->setWidget(content);
    layout->addWidget(area);

    connect(d->image, &CButton::clicked, this, &SelectItemWidget::chooseImageFile);
    connect(d->webcam, &CButton::clicked, this, &SelectItemWidget::captureFromWebcam);
    connect(d->sticker, &CButton::clicked, this, [this] {
        if (d->pages)
            d->pages->setCurrentIndex(1);
    });
}

SelectItemWidget::~SelectItemWidget() = default;

void SelectItemWidget::retranslate()
{
    d->title->setText(QStringLiteral("Добавить изображение"));
    d->image->setText(QStringLiteral("Изображение"));
    d->webcam->setText(QStringLiteral("Веб-камера"));
    d->sticker->setText(QStringLiteral("Стикеры"));
    // Passes the stored state through the setter again, since the tooltip is a text too.
    setWebcamAvailable(d->webcamAvailable);
}

void SelectItemWidget::setWebcamAvailable(bool available)
{
    d->webcamAvailable = available;
    d->webcam->setEnabled(available);
    // The empty tooltip removes the message an earlier call may have left.
    d->webcam->setToolTip(available ? QString() : QStringLiteral("Веб-камера не найдена"));
}

CWidgetText *SelectItemWidget::titleLabel() const
{
    return d->title;
}

CButton *SelectItemWidget::imageButton() const
{
    return d->image;
}

CButton *SelectItemWidget::webcamButton() const
{
    return d->webcam;
}

CButton *SelectItemWidget::stickerButton() const
{
    return d->sticker;
}

void SelectItemWidget::chooseImageFile()
{
    const QString path = CSystemTools::instance()->getOpenFileName(
        QStringLiteral("Open File"), QStringLiteral("Image Files (*.png *.jpg *.bmp)"), QString());
    // An empty path is not passed on, so receivers of addImage need not check for one.
    if (!path.isEmpty())
        emit addImage(path);
}

void SelectItemWidget::captureFromWebcam()
{
    QImage image;
    {
        // The inner scope destroys the dialog before the picture is signalled, so the receivers
        // run with it already gone. The image is taken out first because it has to outlive the
        // dialog.
        WebcamDialog dialog(this);
        dialog.exec(CWindow::CenteredOnParent);
        image = dialog.image();
    }
    // A dialog that ends without a picture leaves a null image, and nothing is signalled.
    if (!image.isNull())
        emit imageCaptured(image);
}
