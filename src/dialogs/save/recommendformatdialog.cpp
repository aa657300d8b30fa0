/*
 * Asks whether to keep a format without transparency or save as PNG, showing the picture both ways
 * side by side. The constructor builds the widgets, styles them, then fills in the pictures and
 * texts. The answer leaves through the button indexes given to the base, 1 to keep and 2 for PNG.
 * The caller names the current format with setFormatName().
 */
#include "dialogs/save/recommendformatdialog.h"

#include "toolpanels/filters/previewwidget.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgetbase.h"
#include "uilib/widgets/cwidgettext.h"

#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

// The widgets belong to their Qt parents, not to this object.
class RecommendFormatDialog::Private
{
public:
    PreviewWidget *opaquePreview = nullptr;
    PreviewWidget *fullPreview = nullptr;
    CWidgetText *opaqueCaption = nullptr;
    CWidgetText *fullCaption = nullptr;
    CWidgetText *message = nullptr;
    CButton *keepButton = nullptr;
    CButton *pngButton = nullptr;
};

RecommendFormatDialog::RecommendFormatDialog(QWidget *parent, const QPixmap &picture)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    auto *column = new QVBoxLayout(contentPanel());
    column->setContentsMargins(32, 8, 32, 24);
    column->setSpacing(26);
    // Each preview shares a grid column with its caption, the opaque one on the left.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(7);
    grid->setHorizontalSpacing(8);
    column->addLayout(grid);

    d->opaquePreview = new PreviewWidget(1037, contentPanel());
    d->fullPreview = new PreviewWidget(1037, contentPanel());
    d->opaqueCaption = new CWidgetText(1075, contentPanel());
    d->opaqueCaption->setAlignment(Qt::AlignCenter);
    d->fullCaption = new CWidgetText(1075, contentPanel());
    d->fullCaption->setAlignment(Qt::AlignCenter);
    grid->addWidget(d->opaquePreview, 0, 0);
    grid->addWidget(d->fullPreview, 0, 1);
    grid->addWidget(d->opaqueCaption, 1, 0);
    grid->addWidget(d->fullCaption, 1, 1);

    d->message = new CWidgetText(1073, contentPanel());
    d->message->setWordWrap(true);
    d->message->setAlignment(Qt::AlignCenter);
    column->addWidget(d->message);

    d->keepButton = new CButton(1014, this);
    addButton(1, d->keepButton, false, false);
    d->pngButton = new CButton(11, this);
    addButton(2, d->pngButton, false, false);

    // The base constructor styled the window before this class existed.
    applyStyle();

    // Without its alpha channel a pixel keeps only its colour.
    d->opaquePreview->setImage(picture.toImage().convertToFormat(QImage::Format_RGB32));
    // The pixmap goes in unconverted, with its alpha.
    d->fullPreview->setPixmap(picture);
    updateTexts();
}

RecommendFormatDialog::~RecommendFormatDialog() = default;

// The only place that labels the keep button: until it is called the button has no text, and
// updateTexts() does not renew it.
void RecommendFormatDialog::setFormatName(const QString &name)
{
    d->keepButton->setText(QStringLiteral("Нет, сохранить как ") + name);
}

void RecommendFormatDialog::updateTexts()
{
    CDialog::updateTexts();
    d->opaqueCaption->setText(QStringLiteral("Исходный"));
    d->fullCaption->setText(QStringLiteral("PNG"));
    d->message->setText(QStringLiteral("Your photo contains now transparent background. "
                                       "We recommend to change file format to keep transparency."));
    d->pngButton->setText(QStringLiteral("Да, сохранить как PNG"));
}

void RecommendFormatDialog::applyStyle()
{
    CDialog::applyStyle();
    // The 24 come off the minimum width found after the base's styling, so the base must run
    // first.
    if (QWidget *content = contentWidget())
        content->setMinimumWidth(content->minimumWidth() - 24);
}
