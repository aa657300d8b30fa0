/*
 * Shows a widget's tool tip and hotkey in a window of its own below that widget. A new tip deletes
 * the one before it, so one exists at a time. While it lives, it filters the events of the whole
 * application: a leave closes it after 300 ms, the wheel at once. Closing this way also deletes
 * it, so fetch it through instance() each time.
 */
#include "toolpanels/widgets/widgettip.h"

#include "app/hotkeys.h"
#include "uilib/widgets/cwidgettext.h"

#include <QApplication>
#include <QBasicTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimerEvent>

namespace {

// The QPointer turns null when the tip is deleted, so instance() then gives null and not a
// dangling pointer.
QPointer<WidgetTip> &current()
{
    static QPointer<WidgetTip> tip;
    return tip;
}

} // namespace

class WidgetTip::Private
{
public:
    CWidgetText *textLabel = nullptr;
    CWidgetText *shortcutLabel = nullptr;
    QPointer<QWidget> target;
    QBasicTimer closeTimer;
};

WidgetTip::WidgetTip(int styleType, QWidget *parent, bool deferStyle, const QString &objectName)
    : CWindow(styleType, 0, parent, CWindow::Custom_D2D_Compatible, deferStyle, objectName)
    , d(new Private)
{
    delete current().data();
    current() = this;

    // A tip never takes the focus from the window it explains.
    setWindowFlag(Qt::ToolTip);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *row = new QHBoxLayout(contentWidget());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    d->textLabel = new CWidgetText(1084, contentWidget());
    d->shortcutLabel = new CWidgetText(1085, contentWidget());
    row->addWidget(d->textLabel);
    row->addWidget(d->shortcutLabel);

    qApp->installEventFilter(this);
}

WidgetTip::~WidgetTip()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

WidgetTip *WidgetTip::instance()
{
    return current();
}

void WidgetTip::showFor(QWidget *widget)
{
    if (widget == d->target)
        return;
    hide();
    // A timer started on leaving the previous widget would otherwise close the tip for the new
    // one.
    d->closeTimer.stop();
    d->target = widget;
    const QString text = widget ? widget->toolTip() : QString();
    if (text.isEmpty())
        return;

    d->textLabel->setText(text);
    bool isNumber = false;
    const int id = widget->property("Shortcut").toInt(&isNumber);
    // A missing or non-numeric property looks up id 0.
    const HotkeyEntry entry = hotkeyFor(isNumber ? id : 0);
    d->shortcutLabel->setVisible(entry.id != 0);
    d->shortcutLabel->setText(entry.keys);

    show();
    const QSize hint = sizeHint();
    setFixedSize(hint);
    const QRect area = widget->rect();
    const QPoint centre = widget->mapToGlobal(area.center());
    const QPoint bottom = widget->mapToGlobal(area.bottomLeft());
    // Centred under the widget: a hint 100 wide and a centre at x 400 put the left edge at 350.
    move(centre.x() - hint.width() / 2, bottom.y());
}

bool WidgetTip::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        if (!d->closeTimer.isActive())
            d->closeTimer.start(300, this);
        break;
    case QEvent::Wheel:
        dismiss();
        break;
    default:
        break;
    }
    return false;
}

void WidgetTip::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == d->closeTimer.timerId()) {
        d->closeTimer.stop();
        dismiss();
        return;
    }
    CWindow::timerEvent(event);
}

void WidgetTip::dismiss()
{
    close();
    // Deferred because dismiss runs inside the tip's own eventFilter and timerEvent.
    deleteLater();
}
