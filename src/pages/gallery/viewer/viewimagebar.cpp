/*
 * Lays out the viewer's controls in one row and turns slider moves into zoomChanged. Mouse, plus
 * and minus keys all act on the same slider, so they share one path to that signal, while
 * setZoomSilently is the way back for a zoom that came from elsewhere. The buttons are kept by id
 * and handed out through button, for others to connect to. The constructor creates them without
 * their words; retranslate supplies those, and setFileInfo replaces the sample title and size.
 */
#include "pages/gallery/viewer/viewimagebar.h"

#include "app/hotkey.h"
#include "app/hotkeys.h"
#include "pages/gallery/libraryzoombox.h"
#include "pages/gallery/loader/scaledreader.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Text "Печать" with key "P" becomes "Печать ( P )".
QString tip(const QString &text, const QString &key)
{
    return text + QStringLiteral(" ( ") + key + QStringLiteral(" )");
}

QString hotkeyText(HotKey::Id id)
{
    return hotkeyFor(id).keys;
}

} // namespace

// Holds plain pointers and deletes nothing: the widgets are children of the bar, which destroys
// them.
class ViewImageBar::Private
{
public:
    CWidgetText *title = nullptr;
    CWidgetText *size = nullptr;
    LibraryZoomBox *zoom = nullptr;
    QHash<int, CButton *> buttons;

    // Registers the button under its id; retranslate looks it up there, so a button made without
    // add would be missed.
    CButton *add(ViewImageBar *bar, ButtonId id, int styleType, const QString &icon)
    {
        auto *button = new CButton(styleType, icon, bar);
        buttons.insert(id, button);
        return button;
    }
};

ViewImageBar::ViewImageBar(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    d->title = new CWidgetText(1078, this);
    // Sample texts that stand until the first setFileInfo.
    d->title->setText(QStringLiteral("Project name 123"));
    // A long file name must not widen the window.
    d->title->setElideMode(Qt::ElideRight);
    d->size = new CWidgetText(1082, this);
    d->size->setText(QStringLiteral("1920x1080"));
    d->zoom = new LibraryZoomBox(this);

    CButton *close = d->add(this, Close, 1012, QStringLiteral(":/svg/cancel.svg"));
    CButton *edit = d->add(this, Edit, 1016, QString());
    CButton *info = d->add(this, Info, 1029, QStringLiteral(":/svg/info.svg"));
    CButton *print = d->add(this, Print, 1029, QStringLiteral(":/svg/print.svg"));
    CButton *remove = d->add(this, Delete, 1029, QStringLiteral(":/svg/remove.svg"));
    CButton *previous = d->add(this, Previous, 1029, QStringLiteral(":/svg/left.svg"));
    CButton *next = d->add(this, Next, 1029, QStringLiteral(":/svg/right.svg"));
    CButton *left = d->add(this, RotateLeft, 1029, QStringLiteral(":/svg/rotate/left.svg"));
    CButton *right = d->add(this, RotateRight, 1029, QStringLiteral(":/svg/rotate/right.svg"));

    setBorderWidths(QMargins(0, 0, 0, 1));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(0);

    // The stretch at this group's end, and the one at the start of the right group, push their
    // contents to the outer edges.
    auto *leftGroup = new QHBoxLayout;
    leftGroup->setSpacing(16);
    leftGroup->addWidget(close);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(d->title);
    texts->addWidget(d->size);
    leftGroup->addLayout(texts);
    leftGroup->addStretch();

    auto *middleGroup = new QHBoxLayout;
    middleGroup->setSpacing(4);
    middleGroup->addWidget(previous);
    middleGroup->addWidget(next);
    middleGroup->addWidget(left);
    middleGroup->addWidget(right);

    auto *rightGroup = new QHBoxLayout;
    rightGroup->setSpacing(8);
    rightGroup->addStretch();
    rightGroup->addWidget(d->zoom);
    rightGroup->addWidget(info);
    rightGroup->addWidget(print);
    rightGroup->addWidget(edit);
    rightGroup->addWidget(remove);

    // Equal stretch factors share the spare width evenly among the three groups, so the stepping
    // and turning buttons keep near the middle whatever the title's length.
    layout->addLayout(leftGroup, 1);
    layout->addLayout(middleGroup, 1);
    layout->addLayout(rightGroup, 1);

    CSlider *slider = d->zoom->slider();
    // Range and value are set before the connection below, so building the bar sends no
    // zoomChanged. The range matches the clamp in PreviewWidget::setZoom; widen both together.
    slider->setRange(10, 1000);
    slider->setValue(10);
    // This is also the step of the plus and minus keys: 95 goes to 105, and the slider stops at 10
    // and 1000.
    slider->setPageStep(10);
    connect(slider, &QAbstractSlider::valueChanged, this, &ViewImageBar::zoomChanged);

    // Escape goes through the close button's own clicked, so whatever handles the click handles
    // the key too.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, close,
            &CButton::clicked);
    // Acting on the slider, not on the zoom, keeps the handle in step and sends zoomChanged as a
    // drag would.
    connect(new QShortcut(QKeySequence(Qt::Key_Plus), this), &QShortcut::activated, slider,
            [slider] { slider->triggerAction(QAbstractSlider::SliderPageStepAdd); });
    connect(new QShortcut(QKeySequence(Qt::Key_Minus), this), &QShortcut::activated, slider,
            [slider] { slider->triggerAction(QAbstractSlider::SliderPageStepSub); });
}

ViewImageBar::~ViewImageBar() = default;

CButton *ViewImageBar::button(ButtonId id) const
{
    // An id that was not added gives null. The constructor adds one button for each ButtonId, and
    // retranslate relies on that by using the results unchecked; a new id needs its add call.
    return d->buttons.value(id);
}

CWidgetText *ViewImageBar::titleLabel() const
{
    return d->title;
}

CWidgetText *ViewImageBar::sizeLabel() const
{
    return d->size;
}

LibraryZoomBox *ViewImageBar::zoomBox() const
{
    return d->zoom;
}

void ViewImageBar::setFileInfo(const QString &path)
{
    // Only the last suffix goes: "trip.day1.jpg" shows as "trip.day1".
    d->title->setText(QFileInfo(path).completeBaseName());
    // The size the picture shows at, its stored orientation applied, as the
    // viewer and the editor show it.
    const QSize size = ScaledReader::uprightSize(path);
    // arg fills the lowest numbered marker first, so %0 takes the width and %1 the height.
    d->size->setText(QStringLiteral("%0x%1").arg(size.width()).arg(size.height()));
}

void ViewImageBar::setZoomSilently(int percent)
{
    // Setting the slider directly would send zoomChanged as if the user had moved it.
    setSliderValueSilently(d->zoom->slider(), percent);
}

// Must run once before the bar has its words, and again after a hotkey changes, since the tool
// tips take the keys as they are at the time of the call.
void ViewImageBar::retranslate()
{
    button(Close)->setText(QStringLiteral("Закрыть"));
    button(Edit)->setText(QStringLiteral("Редактировать"));
    button(Info)->setToolTip(tip(QStringLiteral("Свойства файла"), hotkeyText(HotKey::KI_InfoImage)));
    button(Print)->setToolTip(tip(QStringLiteral("Печать"), hotkeyText(HotKey::KI_Print)));
    button(Delete)->setToolTip(
        tip(QStringLiteral("Удалить текущее изображение"), hotkeyText(HotKey::KI_Delete)));
    // The arrow characters are fixed here, not looked up among the hotkeys as the other tips' keys
    // are.
    button(Previous)->setToolTip(tip(QStringLiteral("Предыдущее фото"), QString(QChar(0x2190))));
    button(Next)->setToolTip(tip(QStringLiteral("Следующее фото"), QString(QChar(0x2192))));
    button(RotateLeft)->setToolTip(tip(QStringLiteral("Повернуть влево"), hotkeyText(HotKey::KI_RotateLeft)));
    button(RotateRight)->setToolTip(
        tip(QStringLiteral("Повернуть вправо"), hotkeyText(HotKey::KI_RotateRight)));
    d->zoom->retranslate();
}
