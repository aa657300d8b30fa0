/*
 * Checks the patched Qt functions from the outside: Qt is called in the usual way, and the tests
 * look at what comes back, which signals arrive and which shapes the X server holds. The patches
 * must be in place before the first test, so main() builds the application object first and then
 * runs one test object. The label and text option tests need only objects in memory. The widgetAt
 * and top-level mask tests show real windows and wait for the X server, whose state they read
 * through the xcb helpers.
 */
#include "testlabel.h"
#include "xcbshape.h"

#include "uilib/application/capplicaiton.h"
#include "uilib/patches/itextoptioncallback.h"
#include "uilib/patches/textoptioncallbacks.h"
#include "uilib/patches/windowmask.h"
#include "uilib/platform/ccodepatcher.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>

#include <memory>

namespace {

// Sets a fixed wrap mode and counts its calls, so a test can tell both that an option was changed
// and which of two callbacks did it.
class WrapAnywhere : public Glob::ITextOptionCallback
{
public:
    explicit WrapAnywhere(QTextOption::WrapMode mode = QTextOption::WrapAnywhere) : mode(mode) {}
    void adjustTextOption(QTextOption &option) override
    {
        option.setWrapMode(mode);
        ++calls;
    }
    QTextOption::WrapMode mode;
    int calls = 0;
};

// Counts paint events of the widget it is installed on. Returning false lets each event go on to
// the widget, so watching does not change what is painted.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// NoWrap differs from QTextOption's default and from both modes the callbacks set, so reading it
// back shows that the option arrived and that no callback touched it.
QTextOption noWrap()
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

} // namespace

class TstQtPatches : public QObject
{
    Q_OBJECT

private slots:
    void allFourInstalled_data();
    void allFourInstalled();

    void textChanged_data();
    void textChanged();
    void textChangedOnSubclass();
    void plainLabelKeepsQtBehaviour();

    void textOptionAdjustedForOwnersDocument();
    void textOptionOnlyFirstDocumentOfOwner();
    void textOptionRegistryFollowsOwner();
    void textOptionInsideQtLabel();

    void widgetAtLooksThroughTransparentWindow();
    void widgetAtLooksThroughMaskedWindow();
    void widgetAtOverNothing();

    void maskTopLevelNatively();
    void maskChildThroughQt();

private:
    // Not a slot, because Qt Test would run a private slot without arguments as a test of its own.
    void showWindows(QWidget *below, QWidget *above);
};

void TstQtPatches::allFourInstalled_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QByteArray>("symbol");
    // Functions are looked up by library file name and mangled C++ symbol, so a row stops matching
    // if the signature changes. The K in _ZNK7QWindow8geometryEv, for example, marks a const
    // method.
    QTest::newRow("QApplication::widgetAt")
        << QByteArray("libQt5Widgets.so.5") << QByteArray("_ZN12QApplication8widgetAtERK6QPoint");
    QTest::newRow("QWindow::geometry")
        << QByteArray("libQt5Gui.so.5") << QByteArray("_ZNK7QWindow8geometryEv");
    QTest::newRow("QTextDocument::setDefaultTextOption")
        << QByteArray("libQt5Gui.so.5")
        << QByteArray("_ZN13QTextDocument20setDefaultTextOptionERK11QTextOption");
    QTest::newRow("QLabel::setText")
        << QByteArray("libQt5Widgets.so.5") << QByteArray("_ZN6QLabel7setTextERK7QString");
}

// A Qt update that changes a prologue must fail here, not fall back silently.
void TstQtPatches::allFourInstalled()
{
    QFETCH(QByteArray, library);
    QFETCH(QByteArray, symbol);
    void *target = CCodePatcher::findFunction(library, symbol);
    QVERIFY(target);
    QVERIFY(CCodePatcher::isEnabled(target));
}

// Has to be declared as a metatype at namespace scope before the table uses it, since Qt Test
// passes column values through the meta-type system.
enum class SetBy { Label, Num };
Q_DECLARE_METATYPE(SetBy)

void TstQtPatches::textChanged_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<SetBy>("setBy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("emitted");
    QTest::newRow("new text through QLabel*") << "a" << SetBy::Label << "b" << 1;
    QTest::newRow("same text") << "a" << SetBy::Label << "a" << 0;
    QTest::newRow("empty to text") << "" << SetBy::Label << "x" << 1;
    QTest::newRow("text to empty") << "x" << SetBy::Label << "" << 1;
    // setNum() reaches setText() by a call within Qt's own library, so this row shows that such
    // calls are caught as well as calls made from this program.
    QTest::newRow("setNum, inside Qt") << "a" << SetBy::Num << "42" << 1;
    QTest::newRow("setNum, same number") << "42" << SetBy::Num << "42" << 0;
}

void TstQtPatches::textChanged()
{
    QFETCH(QString, initial);
    QFETCH(SetBy, setBy);
    QFETCH(QString, text);
    QFETCH(int, emitted);

    TestLabel label(initial);
    QStringList shown;
    // Connected after construction, so the initial text is not counted. Each emission records what
    // the label shows at that moment, which lets the last check prove the order and not just the
    // count.
    connect(&label, &TestLabel::textChanged, [&] { shown << label.text(); });
    QLabel *plain = &label;
    if (setBy == SetBy::Label)
        plain->setText(text);
    else
        plain->setNum(text.toInt());

    QCOMPARE(label.text(), text);
    QCOMPARE(shown.size(), emitted);
    if (emitted)
        QCOMPARE(shown.first(), text); // emitted after the label shows it
}

void TstQtPatches::textChangedOnSubclass()
{
    // The class info that marks TestLabel also counts for classes derived from it;
    // DerivedTestLabel declares no mark of its own.
    DerivedTestLabel label;
    QSignalSpy spy(&label, &TestLabel::textChanged);
    static_cast<QLabel &>(label).setText("x");
    QCOMPARE(spy.count(), 1);
}

// Qt's own behaviour stays; a label class without the mark hears nothing,
// even with a signal of that name.
void TstQtPatches::plainLabelKeepsQtBehaviour()
{
    UnmarkedLabel label("a");
    QSignalSpy spy(&label, &UnmarkedLabel::textChanged);
    QLabel *plain = &label;
    plain->setText("b");
    QCOMPARE(label.text(), QString("b"));
    plain->setNum(7);
    QCOMPARE(label.text(), QString("7"));
    plain->setText("<b>rich</b>");
    QCOMPARE(label.text(), QString("<b>rich</b>"));
    QCOMPARE(spy.count(), 0);

    QLabel qtLabel;
    qtLabel.setText("c");
    QCOMPARE(qtLabel.text(), QString("c"));
}

void TstQtPatches::textOptionAdjustedForOwnersDocument()
{
    QObject owner;
    // The extra object in between shows that the owner is found through more than one parent
    // level. The document is freed along with the owner.
    auto *document = new QTextDocument(new QObject(&owner)); // a grandchild
    QTextDocument other;
    WrapAnywhere callback;
    Glob::registerTextOptionCallback(&owner, &callback);

    const QTextOption option = noWrap();
    document->setDefaultTextOption(option);
    QCOMPARE(document->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    QCOMPARE(option.wrapMode(), QTextOption::NoWrap);

    // A document outside the owner's object tree keeps the option as given, and the count of 1
    // shows that the callback was not even asked.
    other.setDefaultTextOption(option);
    QCOMPARE(other.defaultTextOption().wrapMode(), QTextOption::NoWrap);
    QCOMPARE(callback.calls, 1);

    // A second registration replaces the first.
    WrapAnywhere manual(QTextOption::ManualWrap);
    Glob::registerTextOptionCallback(&owner, &manual);
    document->setDefaultTextOption(option);
    QCOMPARE(document->defaultTextOption().wrapMode(), QTextOption::ManualWrap);
    QCOMPARE(callback.calls, 1);

    Glob::unregisterTextOptionCallback(&owner);
    document->setDefaultTextOption(option);
    QCOMPARE(document->defaultTextOption().wrapMode(), QTextOption::NoWrap);
    Glob::unregisterTextOptionCallback(&owner); // nothing left to remove
}

void TstQtPatches::textOptionOnlyFirstDocumentOfOwner()
{
    QObject owner;
    auto *first = new QTextDocument(&owner);
    auto *second = new QTextDocument(&owner);
    WrapAnywhere callback;
    Glob::registerTextOptionCallback(&owner, &callback);

    // The second document is set first, so it is really its place among the owner's children that
    // excludes it, not the fact that another document was adjusted before it.
    second->setDefaultTextOption(noWrap());
    QCOMPARE(second->defaultTextOption().wrapMode(), QTextOption::NoWrap);
    first->setDefaultTextOption(noWrap());
    QCOMPARE(first->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    // Removes the entry while both objects still exist; the callback is declared after the owner
    // and therefore destroyed before it.
    Glob::unregisterTextOptionCallback(&owner);
}

void TstQtPatches::textOptionRegistryFollowsOwner()
{
    WrapAnywhere callback;
    QTextDocument survivor;
    {
        auto owner = std::make_unique<QObject>();
        new QTextDocument(owner.get());
        Glob::registerTextOptionCallback(owner.get(), &callback);
        // Registering the same pair twice must not leave a second entry behind when the owner is
        // destroyed.
        Glob::registerTextOptionCallback(owner.get(), &callback);
    }
    // A dead owner would be searched here (and caught by the sanitizer).
    survivor.setDefaultTextOption(noWrap());
    QCOMPARE(survivor.defaultTextOption().wrapMode(), QTextOption::NoWrap);
    QCOMPARE(callback.calls, 0);
}

// QLabel lays rich text out through its own document: a call from inside Qt.
void TstQtPatches::textOptionInsideQtLabel()
{
    QLabel label;
    WrapAnywhere callback;
    Glob::registerTextOptionCallback(&label, &callback);
    label.setText("<b>averyveryverylongword</b>");
    // Asking for the size makes the label lay out its rich text, and only then does it set the
    // option on its internal document. How often it does so is up to Qt, hence the check for at
    // least one call.
    label.sizeHint();
    auto *document = label.findChild<QTextDocument *>();
    QVERIFY(document);
    QCOMPARE(document->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    QVERIFY(callback.calls >= 1);
}

void TstQtPatches::showWindows(QWidget *below, QWidget *above)
{
    below->setGeometry(100, 100, 400, 300);
    // The flags come before show(), because changing them hides a window. Without a frame, the
    // window covers exactly global (150, 150) to (350, 350), entirely over the lower one.
    above->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    above->setGeometry(150, 150, 200, 200);
    above->setAttribute(Qt::WA_TransparentForMouseEvents);
    below->show();
    QVERIFY(QTest::qWaitForWindowExposed(below));
    above->show();
    QVERIFY(QTest::qWaitForWindowExposed(above));
    above->raise();
    // The X server restacks windows asynchronously, so this waits until the upper window is really
    // on top; otherwise widgetAt() could find the lower one without having looked through
    // anything.
    QTRY_COMPARE(QApplication::topLevelAt(QPoint(200, 200)), above);
}

void TstQtPatches::widgetAtLooksThroughTransparentWindow()
{
    QWidget below;
    auto *button = new QPushButton("below", &below);
    button->setGeometry(50, 50, 200, 100); // global (150, 150) to (350, 250)
    QWidget above;
    showWindows(&below, &above);

    // Input and bounding shapes are recorded before the lookups and compared afterwards: looking
    // through the window must leave both as they were.
    const auto input = xcbShape(&above, XCB_SHAPE_SK_INPUT);
    const auto bounding = xcbShape(&above, XCB_SHAPE_SK_BOUNDING);
    // Lets paint events left over from showing the window arrive before counting starts. The
    // longer wait after the lookups gives a repaint caused by them time to show up.
    QTest::qWait(50);
    PaintCounter counter;
    above.installEventFilter(&counter);

    QCOMPARE(QApplication::widgetAt(QPoint(200, 200)), button);
    // This point is still under the upper window but below the button, which ends at y = 250, so
    // the lower window itself is found.
    QCOMPARE(QApplication::widgetAt(QPoint(160, 300)), &below);
    QTest::qWait(100);
    QCOMPARE(counter.paints, 0); // looking through repaints nothing
    QCOMPARE(QApplication::topLevelAt(QPoint(200, 200)), &above);
    QCOMPARE(xcbShape(&above, XCB_SHAPE_SK_INPUT), input);
    QCOMPARE(xcbShape(&above, XCB_SHAPE_SK_BOUNDING), bounding);
    QVERIFY(!xcbBoundingShaped(&above));

    // Resizing afterwards must not leave a shape of the old size behind.
    above.resize(250, 250);
    // The X server counts in device pixels, so the logical side of 250 is scaled first.
    const int side = qRound(250 * above.devicePixelRatioF());
    QTRY_COMPARE(xcbShape(&above, XCB_SHAPE_SK_INPUT), QVector<QRect>{QRect(0, 0, side, side)});
}

void TstQtPatches::widgetAtLooksThroughMaskedWindow()
{
    QWidget below;
    QWidget above;
    showWindows(&below, &above);
    // Global (200, 200) is (50, 50) inside the window and within the mask at ratio 1, so the
    // window still has to be looked through there, and its mask must survive that.
    Glob::setWindowMask(&above, QRegion(0, 0, 150, 150));
    const auto input = xcbShape(&above, XCB_SHAPE_SK_INPUT);
    const auto bounding = xcbShape(&above, XCB_SHAPE_SK_BOUNDING);

    QCOMPARE(QApplication::widgetAt(QPoint(200, 200)), &below);
    QCOMPARE(xcbShape(&above, XCB_SHAPE_SK_INPUT), input);
    QCOMPARE(xcbShape(&above, XCB_SHAPE_SK_BOUNDING), bounding);
}

void TstQtPatches::widgetAtOverNothing()
{
    QWidget below;
    QWidget above;
    showWindows(&below, &above);
    QCOMPARE(QApplication::widgetAt(QPoint(1800, 1000)), nullptr);
    // Only the transparent window there: nothing below it.
    QCOMPARE(QApplication::widgetAt(QPoint(340, 340)), static_cast<QWidget *>(&below));
    // At (340, 340) the windows overlap, as the lower one reaches to (500, 400). Moved to (600,
    // 600), the upper window stands alone at (650, 650), so looking through it finds no widget.
    above.move(600, 600);
    QTRY_COMPARE(QApplication::topLevelAt(QPoint(650, 650)), &above);
    QCOMPARE(QApplication::widgetAt(QPoint(650, 650)), nullptr);
}

void TstQtPatches::maskTopLevelNatively()
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // For a top-level window the region goes to the X server in device pixels, so the shape read
    // back has the same numbers at any ratio.
    Glob::setWindowMask(&window, QRegion(10, 10, 50, 40));
    QVERIFY(window.mask().isEmpty()); // not Qt's mask
    QCOMPARE(xcbShape(&window, XCB_SHAPE_SK_BOUNDING), QVector<QRect>{QRect(10, 10, 50, 40)});

    Glob::setWindowMask(&window, QRegion()); // an empty region changes nothing
    QCOMPARE(xcbShape(&window, XCB_SHAPE_SK_BOUNDING), QVector<QRect>{QRect(10, 10, 50, 40)});

    Glob::clearWindowMask(&window);
    QVERIFY(!xcbBoundingShaped(&window));
}

void TstQtPatches::maskChildThroughQt()
{
    QWidget window;
    auto *child = new QWidget(&window);
    child->setGeometry(0, 0, 100, 100);
    Glob::setWindowMask(child, QRegion(15, 15, 60, 45));
    // A child's mask is stored by Qt in logical pixels. At ratio 1.5 the region is divided by it:
    // 15 becomes 10, 60 becomes 40 and 45 becomes 30.
    const QRegion logical = child->devicePixelRatioF() == 1 ? QRegion(15, 15, 60, 45)
                                                            : QRegion(10, 10, 40, 30);
    QCOMPARE(child->mask(), logical);
    Glob::clearWindowMask(child);
    QVERIFY(child->mask().isEmpty());
}

// The application object installs the patches.
int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TstQtPatches test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtpatches.moc"
