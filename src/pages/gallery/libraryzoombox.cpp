/*
 * Puts two buttons and a slider in a row, with the slider as the one holder of the value: a click
 * only moves the slider, so clicks and drags reach owners by the same path. Tooltips stay unset
 * until retranslate() is called, as the constructor does not call it.
 */
#include "pages/gallery/libraryzoombox.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"

#include <QHBoxLayout>

class LibraryZoomBox::Private
{
public:
    // Children of the box, which deletes them; these pointers own nothing.
    CButton *zoomOut = nullptr;
    CSlider *slider = nullptr;
    CButton *zoomIn = nullptr;
};

LibraryZoomBox::LibraryZoomBox(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->zoomOut = new CButton(1033, QStringLiteral(":/svg/zoom/zoom_out.svg"), this);
    d->slider = new CSlider(37, Qt::Horizontal, this);
    d->slider->setFixedWidth(116);
    d->zoomIn = new CButton(1033, QStringLiteral(":/svg/zoom/zoom_in.svg"), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(d->zoomOut);
    layout->addWidget(d->slider);
    layout->addWidget(d->zoomIn);

    // Value and step are read at the click, so a step set later counts: at 50 with step 5, this
    // asks for 45.
    connect(d->zoomOut, &CButton::clicked, this,
            [this] { d->slider->setValue(d->slider->value() - d->slider->singleStep()); });
    connect(d->zoomIn, &CButton::clicked, this,
            [this] { d->slider->setValue(d->slider->value() + d->slider->singleStep()); });
}

LibraryZoomBox::~LibraryZoomBox() = default;

CSlider *LibraryZoomBox::slider() const
{
    return d->slider;
}

CButton *LibraryZoomBox::zoomOutButton() const
{
    return d->zoomOut;
}

CButton *LibraryZoomBox::zoomInButton() const
{
    return d->zoomIn;
}

void LibraryZoomBox::retranslate()
{
    d->zoomOut->setToolTip(QStringLiteral("Уменьшить (Ctrl + колесо мыши вниз)"));
    d->zoomIn->setToolTip(QStringLiteral("Увеличить (Ctrl + колесо мыши вверх)"));
}
