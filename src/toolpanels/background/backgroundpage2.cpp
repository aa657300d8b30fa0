/*
 * Offers the colours, the picture and the edge settings of the new background in one column, and
 * handles loading and removing the picture. No separate flag records whether a picture is loaded:
 * the remove button is hidden exactly while there is none, and Private::pictureLoaded() reads
 * that. Loading shows the button and the preview together, removing hides both, and retranslate()
 * picks the load caption from the same state. The constructor sets no captions, so the owner calls
 * retranslate() afterwards.
 */
#include "toolpanels/background/backgroundpage2.h"

#include "dialogs/color/colorbutton.h"
#include "toolpanels/filters/previewwidget.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

class BackgroundPage2::Private
{
public:
    // isHidden() tells whether this button itself was hidden. isVisible() would also be false
    // while the whole page is out of sight, for example during step 1, and a retranslate() at that
    // moment would then choose the caption for no picture.
    bool pictureLoaded() const { return !removeButton->isHidden(); }

    CWidgetText *colorCaption = nullptr;
    PreviewWidget *preview = nullptr;
    CButton *loadButton = nullptr;
    CButton *removeButton = nullptr;
    IntSelector *edgeBlur = nullptr;
    IntSelector *borderShift = nullptr;
    CButton *cancelButton = nullptr;
    CButton *applyButton = nullptr;
};

BackgroundPage2::BackgroundPage2(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    QVBoxLayout *colorBlock = insetColumn();
    d->colorCaption = new CWidgetText(1078, this);
    colorBlock->addWidget(d->colorCaption);
    auto *colors = new QHBoxLayout;
    colors->setContentsMargins(0, 0, 0, 0);
    colors->setSpacing(7);
    colors->addWidget(new CButton(1030, QStringLiteral(":/svg/colorpicker.svg"), this));
    auto *palette = new CButtonGroup(1032, this);
    // None of the three colours is checked at the start, and a checked one can be released. The
    // picker button and the colour button beside them are not part of the group.
    palette->setAllowNoneChecked(true);
    colors->addWidget(palette->addButton(0, QStringLiteral(":/svg/backgroundcolor/transparent.svg")));
    colors->addWidget(palette->addButton(1, QStringLiteral(":/svg/backgroundcolor/white.svg")));
    colors->addWidget(palette->addButton(2, QStringLiteral(":/svg/backgroundcolor/black.svg")));
    colors->addWidget(new ColorButton(1034, this));
    colorBlock->addLayout(colors);
    layout->addLayout(colorBlock);

    d->preview = new PreviewWidget(1036, this);
    d->preview->setCheckable(true);
    d->preview->setChecked(true);
    // Stays out of the layout until loadBackground() has given it an image.
    d->preview->hide();
    QHBoxLayout *previewRow = insetRow();
    previewRow->addWidget(d->preview);
    layout->addLayout(previewRow);

    d->loadButton = new CButton(1012, QStringLiteral(":/svg/maintools/add_image.svg"), this);
    d->removeButton = new CButton(1012, QStringLiteral(":/svg/remove.svg"), this);
    // This explicit hide is also the starting state of pictureLoaded(). Without it a child that
    // has not been shown yet would count as not hidden, and the first retranslate() would offer to
    // load again.
    d->removeButton->hide();
    QHBoxLayout *pictureRow = insetRow();
    pictureRow->addWidget(d->loadButton);
    pictureRow->addWidget(d->removeButton);
    layout->addLayout(pictureRow);

    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    d->edgeBlur = new IntSelector(this);
    d->borderShift = new IntSelector(this);
    d->borderShift->setCenteredScale(1);
    auto *selectors = new QVBoxLayout;
    selectors->setContentsMargins(20, 0, 20, 0);
    selectors->setSpacing(16);
    selectors->addWidget(d->edgeBlur);
    selectors->addWidget(d->borderShift);
    layout->addLayout(selectors);

    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    d->cancelButton = new CButton(1012, QStringLiteral(":/svg/cancel.svg"), this);
    d->applyButton = new CButton(11, QStringLiteral(":/svg/apply.svg"), this);
    QHBoxLayout *finish = insetRow(8);
    finish->addWidget(d->cancelButton);
    finish->addWidget(d->applyButton);
    layout->addLayout(finish);
    layout->addStretch();

    connect(d->loadButton, &CButton::clicked, this, &BackgroundPage2::loadBackground);
    connect(d->removeButton, &CButton::clicked, this, &BackgroundPage2::removeBackground);
}

BackgroundPage2::~BackgroundPage2() = default;

// Can be called at any time, with or without a picture. The load caption follows the current
// state, so a language update does not reset it.
void BackgroundPage2::retranslate()
{
    d->colorCaption->setText(QStringLiteral("Цвет фона"));
    d->loadButton->setText(d->pictureLoaded() ? QStringLiteral("Загрузить заново")
                                              : QStringLiteral("Загрузить изображение"));
    d->removeButton->setText(QStringLiteral("Удалить"));
    d->edgeBlur->setTitle(QStringLiteral("Размыть края"));
    d->borderShift->setTitle(QStringLiteral("Сдвинуть границы"));
    d->cancelButton->setText(QStringLiteral("Отмена"));
    d->applyButton->setText(QStringLiteral("Применить"));
}

CButton *BackgroundPage2::loadButton() const
{
    return d->loadButton;
}

CButton *BackgroundPage2::removeButton() const
{
    return d->removeButton;
}

PreviewWidget *BackgroundPage2::preview() const
{
    return d->preview;
}

// Serves both the first load and a replacement; in the second case the two show() calls change
// nothing.
void BackgroundPage2::loadBackground()
{
    const QString path = CSystemTools::instance()->getOpenFileName(
        QStringLiteral("Open File"), QStringLiteral("Image Files (*.png *.jpg *.bmp)"), QString());
    // The dialog was cancelled. Leaving here keeps a picture loaded earlier, together with its
    // caption and buttons.
    if (path.isEmpty())
        return;
    // The same two load captions are written in retranslate() and in removeBackground(); a change
    // of wording has to be made in all of them.
    d->loadButton->setText(QStringLiteral("Загрузить заново"));
    d->removeButton->show();
    d->preview->loadImage(path);
    d->preview->show();
}

// Undoes loadBackground() and brings back the caption and visibility of a new page. Hiding the
// remove button is what makes pictureLoaded() false again.
void BackgroundPage2::removeBackground()
{
    d->loadButton->setText(QStringLiteral("Загрузить изображение"));
    d->preview->clearImage();
    d->removeButton->hide();
    d->preview->hide();
}
