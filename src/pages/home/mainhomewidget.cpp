/*
 * Lays out two lines of text and four buttons in the middle of the panel and paints a dashed frame
 * around them. A drag passes through the handlers in order: the enter collects the picture files,
 * the moves accept or refuse by that list, and a leave or a drop empties it and puts the frame
 * out. A drop hands the first picture to the application.
 */
#include "pages/home/mainhomewidget.h"

#include "app/application.h"
#include "app/droppedimagefiles.h"
#include "app/mimepayloads.h"
#include "uilib/style/palettecolors.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QPainter>

namespace {

constexpr int frameRole = 1008;
constexpr int highlightRole = 21;

// Gives an invalid colour while no theme is set.
QColor themeColor(int role)
{
    Cpalette *theme = CStyle::current();
    return theme ? theme->color(role) : QColor();
}

// The row comes back without a parent; the layout it is added to takes it over.
QHBoxLayout *centred(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

class MainHomeWidget::Private
{
public:
    CWidgetText *title = nullptr;
    CWidgetText *subtitle = nullptr;
    QVector<CButton *> buttons;
    // Filled by the enter and used by the moves and the drop, so the dragged data is examined once
    // per drag.
    QStringList draggedPictures;
    bool highlighted = false;
};

MainHomeWidget::MainHomeWidget(QWidget *parent)
    : CPanel(1006, parent)
    , d(new Private)
{
    setAcceptDrops(true);

    auto *outer = qobject_cast<QHBoxLayout *>(layout());
    if (!outer) {
        outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    outer->addStretch();
    outer->addLayout(column);
    outer->addStretch();

    d->title = new CWidgetText(1074, this);
    d->subtitle = new CWidgetText(1077, this);
    column->addStretch();
    column->addLayout(centred(d->title));
    column->addLayout(centred(d->subtitle));
    // The order of creation is the index that retranslate() and the users of buttons() rely on.
    for (int i = 0; i < 4; ++i) {
        auto *button = new CButton(1015, this);
        d->buttons.append(button);
        QHBoxLayout *row = centred(button);
        row->setContentsMargins(0, 8, 0, 0);
        column->addLayout(row);
    }
    column->addStretch();

    // Decided once: copying a picture later does not bring the button back.
    d->buttons.at(3)->setVisible(!QGuiApplication::clipboard()->image().isNull());
    // Needs all the labels and buttons above to exist already.
    retranslate();
}

MainHomeWidget::~MainHomeWidget() = default;

void MainHomeWidget::retranslate()
{
    d->buttons.at(0)->setText(QStringLiteral("Выбрать изображение"));
    d->buttons.at(1)->setText(QStringLiteral("Создать новое изображение"));
    d->buttons.at(2)->setText(QStringLiteral("Галерея"));
    d->buttons.at(3)->setText(QStringLiteral("Создать из буфера обмена"));
    d->title->setText(QStringLiteral("Перетащите изображение сюда"));
    d->subtitle->setText(QStringLiteral("или используйте кнопки ниже"));
}

QVector<CButton *> MainHomeWidget::buttons() const
{
    return d->buttons;
}

bool MainHomeWidget::isHighlighted() const
{
    return d->highlighted;
}

void MainHomeWidget::paintEvent(QPaintEvent *event)
{
    // The panel's own painting comes first, or it would cover the frame.
    CPanel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Around the whole widget even when only a part is repainted.
    const QRectF frame = QRectF(rect()).adjusted(24, 24, -25, -25);
    // In a widget 400 pixels wide the frame runs from x = 24 to x = 375. The same colour serves
    // for the line and, while highlighted, for the fill at an alpha of 0.1.
    const QColor color = themeColor(d->highlighted ? highlightRole : frameRole);
    QPen pen(color, 1.0, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    // Counted in pen widths, here one pixel. The square caps lengthen each dash by half a pixel at
    // both ends, so 6 and 6 come out as about 7 drawn and 5 free.
    pen.setDashPattern({6, 6});
    painter.setPen(pen);
    painter.setBrush(d->highlighted ? QBrush(colorWithAlpha(color, 0.1)) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(frame, 16, 16, Qt::AbsoluteSize);
}

void MainHomeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // An open modal window keeps drags out, so that no file is opened behind it.
    if (QApplication::activeModalWidget()) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    if (!mimeHasKind(mime, MimeKind::UriList)) {
        d->draggedPictures.clear();
        event->ignore();
        return;
    }
    d->draggedPictures = imageFilesFromMime(mime);
    setHighlighted(true);
    // Files that are no pictures light the frame too. The enter is taken so
    // that the leave that puts the frame out arrives; the moves refuse them.
    event->accept();
}

void MainHomeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // With no picture in the drag each move is refused, and Qt then delivers no drop here.
    event->setAccepted(!d->draggedPictures.isEmpty());
}

void MainHomeWidget::dragLeaveEvent(QDragLeaveEvent *)
{

    d->draggedPictures.clear();
    setHighlighted(false);
}

void MainHomeWidget::dropEvent(QDropEvent *event)
{
    // Taken before the list is emptied; value() also copes with an empty list. Of three dropped
    // pictures only the first is opened.
    const QString first = d->draggedPictures.value(0);
    d->draggedPictures.clear();
    setHighlighted(false);
    if (first.isEmpty()) {
        event->ignore();
        return;
    }
    // Reports a copy to the source of the drag, which might remove its files after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (Application *app = Application::instance())
        app->openFile(first);
}

void MainHomeWidget::setHighlighted(bool on)
{
    d->highlighted = on;
    update();
}
