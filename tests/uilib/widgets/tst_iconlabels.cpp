/*
 * Tests an icon widget and a label with icon and text, using a small red SVG written to a
 * temporary directory. Size hints are compared with sums of icon size and margins, and painting is
 * checked by reading single pixels from a transparent image. The text label must also let mouse
 * presses through to its parent. The directory exists only between initTestCase() and
 * cleanupTestCase(), so icons can be made only inside the tests. The last test saves a picture for
 * a person to judge.
 */
#include "uilib/animation/canimationwidget.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/icons/cicon.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettexticon.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Deleting the QTemporaryDir also removes the directory and the files in it.
QTemporaryDir *fixtures = nullptr;

// A 16 x 16 opaque red square.
QString squarePath()
{
    const QString path = fixtures->filePath(QStringLiteral("square.svg"));
    // Written on the first call and reused later. The QFile closes at the end of this block, so
    // the data is on disk before the path is handed out.
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                   "<rect width='16' height='16' fill='#ff0000'/></svg>");
    }
    return path;
}

QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps unpainted pixels transparent, which lets the
    // tests read alpha directly.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts the presses that reach it. Qt hands a mouse press on to the parent when the child ignores
// it.
class Parent : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class TestIconLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void iconWithoutIcon();
    void iconSizeHint();
    void iconDisabledOpacity();
    void iconCornerRadius();
    void textIconIsPassive();
    void textIconSizeHints();
    void screenshot();
};

void TestIconLabels::initTestCase()
{
    fixtures = new QTemporaryDir;
    QVERIFY(fixtures->isValid());
}

void TestIconLabels::cleanupTestCase()
{
    delete fixtures;
}

void TestIconLabels::iconWithoutIcon()
{
    CWidgetIcon icon;
    icon.setContentsMargins(1, 2, 3, 4);
    // With no icon only the margins remain: 1 + 3 across and 2 + 4 down.
    QCOMPARE(icon.sizeHint(), QSize(4, 6));
    QCOMPARE(icon.minimumSizeHint(), QSize(4, 6));
    icon.resize(20, 20);
    const QImage image = render(&icon);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
}

void TestIconLabels::iconSizeHint()
{
    CWidgetIcon icon(squarePath().toUtf8().constData());
    icon.setContentsMargins(1, 2, 3, 4);
    // The SVG's own 16 x 16 plus the margins: 16 + 4 and 16 + 6.
    QCOMPARE(icon.sizeHint(), QSize(20, 22));
    icon.setIconSize(QSize(24, 24));
    // An explicit icon size replaces the one from the file: 24 + 4 and 24 + 6.
    QCOMPARE(icon.sizeHint(), QSize(28, 30));
    icon.setIconName(QStringLiteral("/no/such/icon.svg"));
    // A path that leads nowhere still leaves an icon object, so a non-null pointer isn't enough to
    // know that there is something to draw.
    QVERIFY(icon.icon());
    QVERIFY(!icon.icon()->isValid());
}

void TestIconLabels::iconDisabledOpacity()
{
    CWidgetIcon icon(squarePath().toUtf8().constData());
    icon.resize(16, 16);
    QCOMPARE(render(&icon).pixelColor(8, 8), QColor(Qt::red));
    icon.setEnabled(false);
    const QColor dimmed = render(&icon).pixelColor(8, 8);
    // 178 of 255 is an opacity of about 0.7; the tolerance of 2 allows for rounding while
    // blending.
    QVERIFY2(qAbs(dimmed.alpha() - 178) <= 2, qPrintable(QString::number(dimmed.alpha())));
}

void TestIconLabels::iconCornerRadius()
{
    CWidgetIcon icon(squarePath().toUtf8().constData());
    icon.setIconSize(QSize(32, 32));
    icon.resize(32, 32);
    QCOMPARE(qAlpha(render(&icon).pixel(0, 0)), 255); // 0: no clipping
    icon.setCornerRadius(8);
    const QImage rounded = render(&icon);
    // With a radius of 8 the corner pixel falls outside the curve. The centre is untouched, and
    // (16, 0) is on the straight part of the top edge, which runs from 8 to 24.
    QCOMPARE(qAlpha(rounded.pixel(0, 0)), 0);
    QCOMPARE(rounded.pixelColor(16, 16), QColor(Qt::red));
    QCOMPARE(qAlpha(rounded.pixel(16, 0)), 255);
}

void TestIconLabels::textIconIsPassive()
{
    Parent parent;
    parent.resize(200, 60);
    auto *label = new CWidgetTextIcon(0, squarePath(), &parent);
    label->setText(QStringLiteral("Caption"));
    label->setGeometry(10, 10, 150, 30);
    QVERIFY(!label->testAttribute(Qt::WA_Hover));
    QCOMPARE(label->animation()->watchMode(), 1);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QTest::mouseMove(label, QPoint(20, 15));
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    // The label ignored the press, so the parent got it, exactly once, and the label's own
    // animation saw neither hover nor press.
    QCOMPARE(parent.presses, 1);
    QVERIFY(!label->animation()->isHovered());
    QVERIFY(!label->animation()->isPressed());
}

void TestIconLabels::textIconSizeHints()
{
    QWidget parent;
    auto *layout = new QHBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new CWidgetTextIcon(0, squarePath(), &parent);
    layout->addWidget(label);
    label->setText(QStringLiteral("Short"));
    const QSize before = label->sizeHint();
    QCOMPARE(before, label->CButtonDraw::sizeHint());
    label->setText(QStringLiteral("Something longer"));
    QVERIFY(label->sizeHint().width() > before.width());
    // The layout has no margins and a single item, so the hints must match. Layouts cache their
    // hints, so this also shows that setText() told the layout about the new size.
    QCOMPARE(layout->sizeHint(), label->sizeHint());
    QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

// Renders the controls so that a person can look at them.
void TestIconLabels::screenshot()
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    auto *layout = new QHBoxLayout(&window);
    auto *button = new CButton(0, squarePath(), &window);
    button->setText(QStringLiteral("Открыть"));
    button->setBackgroundColors(makeStateColors(QColor("#dde6f0")));
    button->setBorderWidths(QMargins(1, 1, 1, 1));
    button->setBorderColors(makeStateColors(QColor("#7a8fa6")));
    button->setBorderRadius(CornerRadii(6, 6, 6, 6));
    button->setPadding(QMargins(10, 6, 10, 6));
    button->setIndicator(ArrowParams(QSize(8, 4), QMargins(4, 0, 0, 0), Qt::DownArrow), ArrowParams());
    button->setIndicatorColors(makeStateColors(Qt::black));
    layout->addWidget(button);
    auto *caption = new CWidgetTextIcon(0, squarePath(), &window);
    caption->setText(QStringLiteral("Подпись"));
    caption->setSubText(QStringLiteral("вторая строка"));
    caption->setIconPosition(Qt::TopEdge);
    layout->addWidget(caption);
    layout->addWidget(new CWidgetIcon(squarePath().toUtf8().constData(), &window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("iconlabels.png");
    // Only the saving is checked; the picture itself is compared with nothing.
    QVERIFY(window.grab().save(file));
}

int main(int argc, char **argv)
{
    // Widgets need an application object, so it is created before the test object and destroyed
    // after it.
    CApplicaiton app(argc, argv);
    TestIconLabels test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_iconlabels.moc"
