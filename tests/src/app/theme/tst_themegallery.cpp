/*
 * Draws the editor's styled widgets, a message box and the cursors, saves each as a picture and
 * then samples pixels or geometry to check that they were really painted. The helpers build one
 * widget per style type and put it in a grid cell under its number; that number is also how a
 * widget is found again after the shot. Pixels are read from the grabbed image, so a window must
 * be exposed before it is grabbed. The pictures share one folder and one name prefix.
 */
#include <QtTest>

#include <QDir>
#include <QGridLayout>
#include <QPainter>

#include "../../../uilib/widgets/gallerywindow.h"
#include "../../editorthemedtest.h"
#include "app/theme/style.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettexticon.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/ctitlebar.h"

namespace {

// Creates the folder on demand, so callers can save straight away; mkpath() also succeeds when it
// exists. SCREENSHOT_DIR has to be a string literal, as it is joined to the pattern at compile
// time: "types" ends in "/editor-types.png".
QString shotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/editor-%1.png").arg(name);
}

const QString icon = QStringLiteral(":/svg/search.svg");

// A widget under the number of its style type.
void addCell(QGridLayout *grid, int index, int columns, int type, QWidget *widget)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new CWidgetText(1086, cell);
    caption->setText(QString::number(type));
    column->addWidget(caption);
    widget->setParent(cell);
    column->addWidget(widget, 0, Qt::AlignLeft);
    // Takes up the spare height of a tall row, so that caption and widget stay together at the
    // top.
    column->addStretch();
    grid->addWidget(cell, index / columns, index % columns);
}

QWidget *button(int type)
{
    // These types get no text: the whole run from 1029 to 1040 and six single ones.
    const bool iconOnly = (type >= 1029 && type <= 1040) || type == 1043 || type == 1047 || type == 1048
                          || type == 1049 || type == 1053 || type == 1054;
    auto *b = new CButton(type, icon);
    if (!iconOnly)
        b->setText(QStringLiteral("Кнопка"));
    // Replaces the icon and the text set above, as this type is shown with a file name and its
    // folder on a second line.
    if (type == 1017) {
        b->setIcon(QStringLiteral(":/svg/messagebox-info.svg"));
        b->setText(QStringLiteral("снимок_2024.jpg"));
        b->setSubText(QStringLiteral("/home/user/Фото"));
    }
    if (type == 1057 || type == 1058)
        b->setSubText(QStringLiteral("Ctrl+O"));
    // These types are shown checked. 1012 is among them and 1011 is not; everyEditorType expects
    // the page's own ground under 1011 and another one under 1012.
    if (type == 1012 || type == 1031 || type == 1032 || type == 1035 || type == 1038 || type == 1042
        || type == 1049) {
        b->setCheckable(true);
        b->setCheckedSilently(true);
    }
    return b;
}

// Dark ground for the label that is drawn over pictures.
QWidget *onDark(QWidget *widget)
{
    auto *panel = new CPanel(-1, nullptr);
    panel->setBackgroundColors(makeStateColors(QColor(0x55, 0x66, 0x77)));
    auto *layout = new QVBoxLayout(panel);
    // The margins keep a strip of bare ground around the widget. everyEditorType samples 3 px from
    // the left edge, inside the 8 px margin, and so reads the panel's colour exactly.
    layout->setContentsMargins(8, 4, 8, 4);
    widget->setParent(panel);
    layout->addWidget(widget);
    return panel;
}

// The widget shown under the number of its style type.
QWidget *shownType(QWidget *page, int type)
{
    for (CWidgetText *caption : page->findChildren<CWidgetText *>()) {
        if (caption->text() != QString::number(type))
            continue;
        for (QWidget *sibling : caption->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling != caption)
                return sibling;
        }
    }
    return nullptr;
}

QWidget *scrollList(int type)
{
    auto *area = new CScrollArea(type);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (int i = 0; i < 12; ++i)
        column->addWidget(button(1026));
    area->setWidget(content);
    area->setFixedSize(180, 120);
    // Set last because a scroll bar limits its value to its range, and the range depends on the
    // content and the size.
    area->verticalScrollBar()->setValue(30);
    return area;
}

} // namespace

class TestThemeGallery : public QObject
{
    Q_OBJECT

private slots:
    void everyEditorType();
    void libraryGallery();
    void messageBox();
    void cursors();
};

void TestThemeGallery::everyEditorType()
{
    CWindow window(0, CWindow::TitleBar | CWindow::Movable | CWindow::MinimizeButton | CWindow::MaximizeButton);
    window.setTitle(QStringLiteral("Стили редактора"));
    auto *page = new CPanel(1006, window.contentWidget());
    auto *outer = new QVBoxLayout(window.contentWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);

    const int columns = 12;
    int index = 0;
    QList<int> small;
    for (int type = 1011; type <= 1061; ++type) {
        // Five wide types are held back for a row of their own; the other 46 fill the grid from
        // the start.
        if (type != 1015 && type != 1016 && type != 1017 && type != 1028 && type != 1044)
            small << type;
    }
    for (int type : small)
        addCell(grid, index++, columns, type, button(type));
    for (int type : {1058, 1059}) {
        auto *caption = new CWidgetTextIcon(type, icon);
        caption->setText(QStringLiteral("Подпись"));
        caption->setSubText(QStringLiteral("F1"));
        addCell(grid, index++, columns, type, caption);
    }
    // Rounds up to the start of the next row and leaves an index that is already there alone: 48
    // stays 48, while 70 further down becomes 72.
    index = (index + columns - 1) / columns * columns;
    for (int type = 1072; type <= 1087; ++type) {
        auto *label = new CWidgetText(type);
        label->setText(QStringLiteral("Текст"));
        addCell(grid, index++, columns, type, type == 1087 ? onDark(label) : label);
    }
    for (int type = 1069; type <= 1071; ++type) {
        auto *line = new CDelimiter(type, Qt::Horizontal);
        line->setFixedWidth(90);
        addCell(grid, index++, columns, type, line);
    }
    for (int type : {1005, 1007, 1008}) {
        auto *panel = new CPanel(type);
        panel->setFixedSize(90, 36);
        addCell(grid, index++, columns, type, panel);
    }
    index = (index + columns - 1) / columns * columns;
    for (int type : {1088, 1089, 1090}) {
        auto *edit = new CLinEdit(type);
        edit->setText(type == 1090 ? QStringLiteral("1234") : QStringLiteral("Поиск"));
        addCell(grid, index++, columns, type, edit);
    }
    // Leaves one empty cell between the line edits and the spin boxes.
    index++;
    for (int type : {1062, 1063, 1064}) {
        auto *spin = new CSpinBox(type);
        spin->setRange(0, 100);
        spin->setValue(42);
        addCell(grid, index++, columns, type, spin);
    }
    for (int type : {37, 1065, 1066, 1067}) {
        auto *slider = new CSlider(type, Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(60);
        // 1067 keeps the width its style gives it; the others would have no definite one here.
        if (type != 1067)
            slider->setFixedWidth(110);
        addCell(grid, index++, columns, type, type == 1065 ? onDark(slider) : slider);
    }
    index = (index + columns - 1) / columns * columns;
    for (int type : {1015, 1016, 1017, 1028, 1044}) {
        QWidget *b = button(type);
        addCell(grid, index, columns, type, b);
        // Wide buttons leave one or two empty columns after them. The steps 3, 2, 3, 2 and 2 add
        // up to 12, exactly one row, so the scroll lists start on the next.
        index += type == 1015 || type == 1017 ? 3 : 2;
    }
    addCell(grid, index++, columns, 39, scrollList(39));
    addCell(grid, index++, columns, 1091, scrollList(1091));

    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    QVERIFY(shot.save(shotPath(QStringLiteral("types"))));

    // The shot shows each type as the theme paints it: a bare spot by the left
    // edge of a few kinds whose ground is known.
    const auto groundOf = [&](int type) {
        QWidget *widget = shownType(page, type);
        // Widget positions are in logical pixels and the image is in device pixels, hence the
        // factor: at a ratio of 2 the point (3, 20) is read at (6, 40). A type that is not found
        // gives an invalid colour, which fails the checks below.
        return widget ? shot.pixelColor(widget->mapTo(&window, QPoint(3, widget->height() / 2)) * shot.devicePixelRatio())
                      : QColor();
    };
    // Four pixels in from the lower right corner, inside the grid's margins, where no cell can
    // cover the page.
    const QColor pageGround = shot.pixelColor(page->mapTo(&window, QPoint(page->width() - 4, page->height() - 4))
                                              * shot.devicePixelRatio());
    for (int accentType : {1016, 1019, 1041}) {
        const QColor ground = groundOf(accentType);
        // Tells the accent from greys and from the page without fixing the shade: #3D7AF3 has blue
        // 243 against red 61, while in a grey both are equal.
        QVERIFY2(ground.blue() > ground.red() + 100, qPrintable(QString::number(accentType) + " " + ground.name()));
    }
    // This button is expected to paint no ground of its own, so the page shows through.
    QCOMPARE(groundOf(1011), pageGround);
    QVERIFY(groundOf(1012) != pageGround);
    QCOMPARE(groundOf(1087), QColor(0x55, 0x66, 0x77));
}

void TestThemeGallery::libraryGallery()
{
    // Passes the function itself, so the gallery's pictures get the same folder and prefix as the
    // others.
    grabGallery(&shotPath);
}

void TestThemeGallery::messageBox()
{
    bool found = false;
    QRect text, iconRect, close;
    int width = 0;
    QTimer poll;
    poll.setInterval(10);
    // messageBox() below does not return until the box is closed, so the box is examined from this
    // timer, which fires in the event loop that runs meanwhile.
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<CDialogMessage *>(w);
            if (!box || !box->isVisible() || found)
                continue;
            found = true;
            // Stopped before the waits that follow, because they run the event loop too and would
            // let the timer enter this code again.
            poll.stop();
            QTest::qWaitForWindowExposed(box);
            QTest::qWait(300); // the fade-in
            // Copied out as plain values, since the checks are made after the box has been closed.
            text = box->messageLabel()->geometry();
            iconRect = box->iconWidget()->geometry();
            close = box->titleBar()->button(4)->geometry();
            width = box->width();
            box->grab().save(shotPath(QStringLiteral("messagebox")));
            // Closes the box and so lets the call below return; 0 is the answer expected for
            // Escape.
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    poll.start();
    bool remember = false;
    const int result = CSystemTools::instance()->messageBox(
        QStringLiteral("<b style='font-size:16px'>Сохранить изменения?</b><br>Файл изменён. Сохранить изменения перед "
                       "закрытием?"),
        QStringLiteral(" "), 8, QStringLiteral("Нет"), QStringLiteral("Отмена"), QStringLiteral("Сохранить"),
        &remember, QStringLiteral("Больше не спрашивать"));
    QVERIFY(found);
    QCOMPARE(result, 0);
    // The icon stands above the message, which keeps clear of the edges;
    // the close button sits in the top right corner.
    QVERIFY(iconRect.isValid());
    QVERIFY(text.top() > iconRect.bottom());
    QVERIFY(text.left() >= 24);
    // Leaves 24 px above the button and, for a button 24 px wide, 24 px to its right.
    QCOMPARE(close.topLeft(), QPoint(width - 48, 24));
}

// Every cursor on a mid grey, its hot spot marked with a red dot.
void TestThemeGallery::cursors()
{
    // Thirteen cells of 56 px, one for each id from 0 to 12. With the offset of (6, 8) the largest
    // cursors, 42 px wide and 43 px high, stay inside their cell.
    QImage sheet(13 * 56, 64, QImage::Format_ARGB32);
    sheet.fill(QColor(0x90, 0xa0, 0xb0));
    QPainter painter(&sheet);
    QList<QRect> drawn;
    QList<QPoint> hotSpots;
    for (int id = 0; id <= 12; ++id) {
        const QCursor cursor = Style::cursor(id);
        const QPixmap picture = cursor.pixmap();
        const QPoint origin(id * 56 + 6, 8);
        // A cursor with a standard shape has no picture. It gets a word in its cell and no entry
        // in the two lists, which therefore keep matching indexes.
        if (picture.isNull()) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(origin, QSize(44, 44)), Qt::AlignCenter, QStringLiteral("arrow"));
            continue;
        }
        painter.drawPixmap(origin, picture);
        const QPoint hot = cursor.hotSpot().x() < 0 ? picture.rect().center() : cursor.hotSpot();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        // An empty rectangle at the hot spot, grown by 1.5 on each side, makes a dot 3 px across.
        painter.drawEllipse(QRectF(origin + hot, QSizeF()).adjusted(-1.5, -1.5, 1.5, 1.5));
        drawn << QRect(origin, picture.size());
        hotSpots << origin + hot;
    }
    painter.end();
    QVERIFY(sheet.save(shotPath(QStringLiteral("cursors"))));

    // Every cursor but the plain arrow is a picture: a dark shape outlined in
    // white, which shows on any ground, with its hot spot on the picture.
    QCOMPARE(drawn.size(), 12);
    for (int i = 0; i < drawn.size(); ++i) {
        const QRect &cell = drawn.at(i);
        QVERIFY2(cell.contains(hotSpots.at(i)), qPrintable(QString::number(i)));
        bool dot = false;
        // The dot is centred on a corner between pixels, so any of the nine pixels around the hot
        // spot may be the one that shows clear red.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor colour = sheet.pixelColor(hotSpots.at(i) + QPoint(dx, dy));
                dot = dot || (colour.red() > 200 && colour.green() < 60);
            }
        }
        QVERIFY2(dot, qPrintable(QStringLiteral("no red dot on cursor %1").arg(i)));
        int dark = 0, white = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                // The grey ground has lightness 160 and pure red 127, so neither counts as dark or
                // white; only the cursor's own pixels do.
                const int lightness = sheet.pixelColor(x, y).lightness();
                dark += lightness < 60;
                white += lightness > 230;
            }
        }
        QVERIFY2(dark > 10 && white > 10, qPrintable(QStringLiteral("cursor %1: %2 dark, %3 white").arg(i).arg(dark).arg(white)));
    }
}

EDITOR_THEMED_TEST_MAIN(TestThemeGallery)
#include "tst_themegallery.moc"
