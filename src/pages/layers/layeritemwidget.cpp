/*
 * Shows one item of the document as a row with a visibility button, a picture or kind icon, a name
 * and a remove button. The item's signals drive the check mark and, for text items, the name;
 * updateContent() fills in the rest from the item's object. In the other direction the row changes
 * only the item's visibility itself, and reports selection, removal and the start of a drag as
 * signals. Mouse presses are caught in event() before the button sees them, so the check mark
 * follows the item and not the click.
 */
#include "pages/layers/layeritemwidget.h"

#include "app/theme/style.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/items/graphicstextitem.h"
#include "pages/layers/layerthumbnail.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/style/cstyle.h"
#include "uilib/style/statecolors.h"
#include "uilib/widgets/cwidgettext.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>

namespace {

const QSize buttonSize(32, 32);
const QString showIcon = QStringLiteral(":/svg/eye/show.svg");
const QString hideIcon = QStringLiteral(":/svg/eye/hide.svg");
constexpr int shownTextLength = 10;
constexpr int rowStyle = 1020;

// Answers for the five shapes; other types get an empty string.
QString shapeIcon(Enums::DrawingType type)
{
    switch (type) {
    case Enums::ArrowDrawing:
        return QStringLiteral(":/svg/drawtools/arrow.svg");
    case Enums::RectangleDrawing:
        return QStringLiteral(":/svg/drawtools/rect.svg");
    case Enums::EllipseDrawing:
        return QStringLiteral(":/svg/drawtools/ellipse.svg");
    case Enums::PolygonDrawing:
        return QStringLiteral(":/svg/drawtools/polygon.svg");
    case Enums::StarDrawing:
        return QStringLiteral(":/svg/drawtools/star.svg");
    default:
        return QString();
    }
}

// Turns "/pictures/cat.png" into "Cat.png". An empty name is returned as it is, since it has no
// first letter to change.
QString fileLabel(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

// The row's name: it asks for room for a name such as the document gives a
// new object and is elided beyond that, so that a long file name does not
// widen the side bar.
class LayerName : public CWidgetText
{
public:
    using CWidgetText::CWidgetText;

    QSize sizeHint() const override { return QSize(shortNameWidth(), CWidgetText::sizeHint().height()); }
    QSize minimumSizeHint() const override
    {
        return QSize(shortNameWidth(), CWidgetText::minimumSizeHint().height());
    }

private:
    // Measured in the label's current font, so the width follows a change of font. Both hints use
    // it, whatever text is shown.
    int shortNameWidth() const
    {
        return fontMetrics().horizontalAdvance(QStringLiteral("Rectangle 10")) + contentsMargins().left()
               + contentsMargins().right();
    }
};

CButton *smallButton(const QString &icon, QWidget *parent)
{
    auto *button = icon.isEmpty() ? new CButton(1051, parent) : new CButton(1051, icon, parent);
    button->setFixedSize(buttonSize);
    return button;
}

} // namespace

class LayerItemWidget::Private
{
public:
    // Turns null when the item is destroyed before its row; the methods that use it check for
    // that.
    QPointer<GraphicsItem> item;
    CButton *visibility = nullptr;
    LayerThumbnail *thumbnail = nullptr;
    CButton *kindIcon = nullptr;
    CWidgetText *name = nullptr;
    CButton *remove = nullptr;
    QColor normalColor;
    QColor hoverColor;
    QPoint pressPosition;
    // Set once a press has been reported as a drag, so that moved() is emitted at most once per
    // press.
    bool dragging = false;
};

LayerItemWidget::LayerItemWidget(GraphicsItem *item, QWidget *parent)
    : CButton(rowStyle, parent)
    , d(new Private)
{
    d->item = item;
    // The check mark stands for the item's selection; setSelectedState() keeps the two in step.
    setCheckable(true);
    setCursor(Style::cursor(2));

    d->visibility = smallButton(showIcon, this);
    d->visibility->setCheckable(true);
    d->thumbnail = new LayerThumbnail(this);
    d->thumbnail->setFixedSize(buttonSize);
    d->thumbnail->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    d->thumbnail->setCornerRadius(4);
    d->kindIcon = smallButton(QString(), this);
    // Only a picture: a press on it selects the row like anywhere else.
    d->kindIcon->setIgnoreMouse(true);
    if (Cpalette *theme = CStyle::current())
        d->kindIcon->setIconColors(makeStateColors(theme->color(1001)));
    d->name = new LayerName(1083, this);
    d->name->setElideMode(Qt::ElideRight);
    d->name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    d->remove = smallButton(QStringLiteral(":/svg/remove.svg"), this);

    // The inner row takes all the spare width, which keeps the visibility and remove buttons at
    // the two ends.
    auto *inner = new QHBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    inner->addWidget(d->thumbnail);
    inner->addWidget(d->kindIcon);
    inner->addWidget(d->name, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(d->visibility);
    layout->addLayout(inner, 1);
    layout->addWidget(d->remove);

    // The colours must be read before they are used for tinting.
    readColors();
    tintButtons(d->normalColor);
    retranslate();

    // Connected before the button is checked below, so that this first check reaches the slot too.
    connect(d->visibility, &CButton::toggled, this, &LayerItemWidget::setVisibleState);
    connect(d->remove, &CButton::clicked, this, &LayerItemWidget::deleted);
    // Reported later, like every check: a new row also shows its item again.
    d->visibility->setChecked(true);

    // A row without an item is allowed and keeps an empty name.
    if (item) {
        connect(item, &GraphicsItem::selected, this, &LayerItemWidget::setSelectedState);
        // The text is set before updateContent() runs, which leaves a name that is already there
        // alone.
        if (auto *text = qobject_cast<GraphicsTextItem *>(item)) {
            connect(text, &GraphicsTextItem::textChanged, this, &LayerItemWidget::setText);
            setText(text->text());
        }
        updateContent();
        // The signal tells only of later changes, so the present state is fetched once.
        setSelectedState(item->isSelected());
    }
}

LayerItemWidget::~LayerItemWidget() = default;

// Works without any row at hand, by building a temporary button of the same style on each call.
int LayerItemWidget::rowHeight()
{
    // As the theme makes a row.
    const CButton row(rowStyle);
    return row.minimumHeight();
}

GraphicsItem *LayerItemWidget::object() const
{
    return d->item;
}

void LayerItemWidget::retranslate()
{
    d->visibility->setToolTip(QStringLiteral("Переключить видимость"));
    d->remove->setToolTip(QStringLiteral("Удалить"));
}

// Reads the colours again whenever a style is applied and returns both buttons to the normal tint;
// under the pointer the hover tint comes back with the next enter.
void LayerItemWidget::applyStyle()
{
    CButton::applyStyle();
    if (!d)
        return;
    readColors();
    tintButtons(d->normalColor);
}

void LayerItemWidget::setText(const QString &text)
{
    QString shown = text;
    // Each break becomes one space, so the name stays on one line and its length does not change.
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    shown.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    shown.replace(QChar::LineSeparator, QLatin1Char(' '));
    // Ten characters are shown whole. "Hello wonderful world" becomes "Hello wond..." and the tool
    // tip keeps the full text with its line breaks. A shorter text clears the tool tip, or that of
    // an earlier long text would remain.
    if (shown.size() > shownTextLength) {
        d->name->setToolTip(text);
        shown = shown.left(shownTextLength) + QStringLiteral("...");
    } else {
        d->name->setToolTip(QString());
    }
    d->name->setText(shown.isEmpty() ? QStringLiteral("Text") : shown);
}

QSize LayerItemWidget::sizeHint() const
{
    // The children decide, not the button's own text and icon.
    return QWidget::sizeHint();
}

QSize LayerItemWidget::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

// A surrounding layout takes the row's height from the size hints alone.
bool LayerItemWidget::hasHeightForWidth() const
{
    return false;
}

// Can be called again whenever the item's object has changed. If the item or its object is gone,
// the row keeps what it shows.
void LayerItemWidget::updateContent()
{
    GraphicsItem *item = d->item;
    GraphicsObject *object = item ? item->object() : nullptr;
    if (!object)
        return;
    // The kind icon and the thumbnail share one place in the row: each of these two helpers shows
    // one and hides the other.
    const auto showKind = [this](const QString &icon) {
        d->kindIcon->setIcon(icon);
        d->kindIcon->setVisible(true);
        d->thumbnail->setVisible(false);
    };
    const auto showThumbnail = [this] {
        d->kindIcon->setVisible(false);
        d->thumbnail->setVisible(true);
    };
    const QString source = object->valueAs<QString>(QLatin1String("SourcePath"));
    switch (item->drawingType()) {
    case Enums::ArrowDrawing:
    case Enums::RectangleDrawing:
    case Enums::EllipseDrawing:
    case Enums::PolygonDrawing:
    case Enums::StarDrawing:
        showKind(shapeIcon(item->drawingType()));
        // Shapes are named by the item, while camera, clipboard and cut-out pictures below are
        // named by the object.
        d->name->setText(item->name());
        break;
    case Enums::ImageDrawing:
        switch (object->valueAs<int>(QLatin1String("ImageSource"))) {
        case Enums::Path:
            showThumbnail();
            // The item holds the picture already; the file is not read again.
            d->thumbnail->showPicture(object->valueAs<QImage>(QLatin1String("Image")));
            d->name->setText(fileLabel(source));
            break;
        case Enums::WebCam:
            showKind(QStringLiteral(":/svg/webcamera.svg"));
            d->name->setText(object->name());
            break;
        case Enums::Clipboard:
        case Enums::CutOut:
            showKind(QStringLiteral(":/svg/image.svg"));
            d->name->setText(object->name());
            break;
        // A source not listed leaves the icon and the name as they were.
        default:
            break;
        }
        break;
    case Enums::StickerDrawing:
        showThumbnail();
        d->thumbnail->showIcon(source);
        d->name->setText(fileLabel(source));
        break;
    case Enums::TextDrawing:
        showKind(QStringLiteral(":/svg/texttool/text.svg"));
        // The name of a text row belongs to setText(); this is only the fallback for a row that
        // has none yet.
        if (d->name->text().isEmpty())
            d->name->setText(QStringLiteral("Text"));
        break;
    default:
        break;
    }
}

void LayerItemWidget::setVisibleState(bool visible)
{
    // The icon changes even when the item is gone; only the item's own visibility depends on it.
    d->visibility->setIcon(visible ? showIcon : hideIcon);
    if (d->item)
        d->item->setVisible(visible);
}

void LayerItemWidget::setSelectedState(bool selected)
{
    // Selecting animates the check; deselecting shows it at once.
    animation()->setAnimationEnabled(selected);
    // Does not emit selected(), which comes from a mouse press alone, so the item's signal is not
    // sent back to its source.
    setChecked(selected);
    animation()->setAnimationEnabled(true);
}

// Without a theme the earlier colours stay. Colour 1008 serves both ways: it is the normal colour
// in a light theme and the hover colour in a dark one.
void LayerItemWidget::readColors()
{
    Cpalette *theme = CStyle::current();
    if (!theme)
        return;
    const bool dark = theme->isDark();
    d->normalColor = theme->color(dark ? 1009 : 1008);
    d->hoverColor = theme->color(dark ? 1008 : 1007);
}

void LayerItemWidget::tintButtons(const QColor &color)
{
    const StateColors colors = makeStateColors(color);
    d->visibility->setIconColors(colors);
    d->remove->setIconColors(colors);
}

// Sorts out the mouse events before the button's own handling. A press that is ignored here
// travels on to the parent widget, and the row still receives the moves and the release that
// follow.
bool LayerItemWidget::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        // Reported, never handed to the button: a row is not pressed, clicked
        // or toggled by the mouse. Kept on the screen: the selection may
        // switch the tool and move the row under the pointer.
        d->pressPosition = static_cast<QMouseEvent *>(e)->globalPos();
        // The drag state is set up before selected() is emitted, because its receivers run at once
        // and may rearrange the rows.
        d->dragging = false;
        e->ignore();
        emit selected();
        return false;
    }
    // Stands for the second press of a quick pair. It is passed on to the parent without a second
    // selected().
    case QEvent::MouseButtonDblClick:
        e->ignore();
        return false;
    case QEvent::MouseButtonRelease: {
        const bool handled = QWidget::event(e);
        d->dragging = false;
        return handled;
    }
    case QEvent::MouseMove: {
        const bool handled = CButton::event(e);
        auto *move = static_cast<QMouseEvent *>(e);
        // A drag needs a selected row, the left button and no other, and enough distance from the
        // press. With a start distance of 10, moving 6 across and 5 down gives 11 and starts it,
        // while 5 and 5 does not.
        if (isChecked() && move->buttons() == Qt::LeftButton && !d->dragging
            && (d->pressPosition - move->globalPos()).manhattanLength() > QApplication::startDragDistance()) {
            d->dragging = true;
            emit moved();
        }
        return handled;
    }
    default:
        return CButton::event(e);
    }
}

// The tint follows the pointer over the whole row, its child buttons included, since moving on to
// a child is no leave for the row.
void LayerItemWidget::enterEvent(QEvent *e)
{
    CButton::enterEvent(e);
    tintButtons(d->hoverColor);
}

void LayerItemWidget::leaveEvent(QEvent *e)
{
    CButton::leaveEvent(e);
    tintButtons(d->normalColor);
}
