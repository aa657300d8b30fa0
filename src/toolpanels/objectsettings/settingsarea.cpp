#include "toolpanels/objectsettings/settingsarea.h"

#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "uilib/widgets/cscrollarea.h"

#include <QEvent>

namespace {

// As wide as the settings panel shown now: the provider borrows a different
// panel for every kind of object, and a plain scroll area keeps the first
// width its content asked for.
class SettingsScrollArea : public CScrollArea
{
public:
    using CScrollArea::CScrollArea;

    QSize sizeHint() const override
    {
        QSize hint = CScrollArea::sizeHint();
        if (const QWidget *content = widget())
            hint.setWidth(content->sizeHint().width() + 2 * frameWidth());
        return hint;
    }

    QSize minimumSizeHint() const override
    {
        return QSize(sizeHint().width(), CScrollArea::minimumSizeHint().height());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A borrowed panel arrives before its layout has a size: ask again
        // once the events in hand are done.
        if (watched == widget()) {
            switch (event->type()) {
            case QEvent::ChildAdded:
            case QEvent::ChildRemoved:
            case QEvent::LayoutRequest:
                QMetaObject::invokeMethod(this, [this] { updateGeometries(); }, Qt::QueuedConnection);
                break;
            default:
                break;
            }
        }
        return CScrollArea::eventFilter(watched, event);
    }

private:
    // Up to the window: a splitter on the way takes in the new size of its
    // pane without passing it on.
    void updateGeometries()
    {
        for (QWidget *widget = this; widget && !widget->isWindow(); widget = widget->parentWidget())
            widget->updateGeometry();
    }
};

} // namespace

SettingsArea makeSettingsArea(QWidget *parent)
{
    SettingsArea made;
    auto *area = new SettingsScrollArea(39, parent);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    made.provider = new ObjectSettingsProvider(area);
    area->setWidget(made.provider);
    made.area = area;
    return made;
}
