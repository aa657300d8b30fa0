/*
 * Tests a line edit with a clear button, password mode, inner widgets and text margins worked out
 * from its box. The first slot registers and selects a small theme, which stays current for the
 * tests after it and makes the clear button 25 pixels wide. The tests set box values and compare
 * the resulting margins, hints and child geometry, or send keys and count signals. A host widget
 * serves as parent where it matters whether Escape is consumed or passed on.
 */
#include <QtTest>

#include <QVBoxLayout>

#include "../themedtestmain.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/style/cpalette.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/clinedit.h"

namespace {

// Gives the clear button its fixed width, as the base theme does.
class LineTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("Line"); }
    // The base setup runs first, so the fixed width is applied on top of whatever it does. A draw
    // object may have no widget, hence the check before the width is set.
    void setupButton(CButtonDraw *button, int type, const QString &iconPath) override
    {
        Cpalette::setupButton(button, type, iconPath);
        if (type == 26 && button->widget())
            button->widget()->setFixedWidth(25);
    }
};

// Catches the keys that the line edit passes on.
class Host : public QWidget
{
public:
    int escapes = 0;

protected:
    // Key events reach a parent when the child ignores them, so this count shows whether the edit
    // let Escape through. The base class is not called, and the key stops here.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape)
            ++escapes;
    }
};

// Made without a parent, since addInnerWidget() gives it to the edit. The width is kept, while the
// height of 10 is replaced by that of the edit's content area.
CWidgetBase *innerWidget(int width)
{
    auto *w = new CWidgetBase;
    w->resize(width, 10);
    return w;
}

int textMarginRight(const CLinEdit &edit)
{
    return edit.textMargins().right();
}

} // namespace

class TestLinEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void escapeWithClearButton();
    void escapeWithoutClearOnEscape();
    void clearButtonOnce();
    void clearButtonFollowsText();
    void passwordWhileUnfocused();
    void passwordModeOffKeepsEcho();
    void sizeHints();
    void iconThatIsNoPicture();
    void innerWidgets();
    void textMarginsFromTheBox();
    void grab();
};

void TestLinEdit::initTestCase()
{
    // Registration has to come before setStyle(), which finds the theme by its id.
    CSystemTools::instance()->style()->registerStyle(new LineTheme(CSystemTools::instance()));
    QVERIFY(CSystemTools::instance()->style()->setStyle(QStringLiteral("Line")));
}

void TestLinEdit::construction()
{
    CLinEdit edit(-1);
    QCOMPARE(edit.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(edit.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(edit.focusPolicy(), Qt::WheelFocus);
    QCOMPARE(edit.animation()->watchMode(), 2);
    QCOMPARE(edit.animation()->widget(), &edit);
    // The box is empty: QLineEdit's own 2 pixels are taken off.
    edit.setPadding(QMargins(1, 0, 1, 0));
    // On each side the margin is padding minus 2, here 1 - 2 = -1, so negative text margins are
    // normal for a thin box.
    QCOMPARE(edit.textMargins(), QMargins(-1, 0, -1, 0));
}

void TestLinEdit::escapeWithClearButton()
{
    Host host;
    auto *edit = new CLinEdit(-1, &host);
    // The argument decides whether Escape clears the text; the next test passes false.
    edit->addClearButton(true);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QVERIFY(edit->clearButton()->isVisibleTo(edit));

    // The spies are made after the typing, so the two edits for "ab" are not counted.
    QSignalSpy cancels(edit, &CLinEdit::cancelPressed);
    QSignalSpy edits(edit, &QLineEdit::textEdited);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 1);
    QCOMPARE(edit->text(), QString());
    // QLineEdit's own clear() does not emit textEdited. The edit therefore has to emit it itself,
    // so that listeners treat the clearing as something the user did.
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.at(0).at(0).toString(), QString());
    QVERIFY(!edit->clearButton()->isVisibleTo(edit));
    QCOMPARE(host.escapes, 0);

    // On an empty field Escape goes to the parent.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 1);
    QCOMPARE(host.escapes, 1);
}

void TestLinEdit::escapeWithoutClearOnEscape()
{
    Host host;
    auto *edit = new CLinEdit(-1, &host);
    edit->addClearButton(false);
    edit->setText(QStringLiteral("text"));
    QSignalSpy cancels(edit, &CLinEdit::cancelPressed);
    // keyClick() hands the event straight to the widget, so the host needs neither to be shown nor
    // to have focus.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 0);
    QCOMPARE(edit->text(), QStringLiteral("text"));
    QCOMPARE(host.escapes, 1);

    // The clear button clears as well.
    QSignalSpy edits(edit, &QLineEdit::textEdited);
    // Emits the button's signal by name, without mouse input or a visible window.
    QMetaObject::invokeMethod(edit->clearButton(), "clicked");
    QCOMPARE(edit->text(), QString());
    QCOMPARE(edits.count(), 1);
}

void TestLinEdit::clearButtonOnce()
{
    CLinEdit edit(-1);
    edit.addClearButton(false);
    CButton *button = edit.clearButton();
    // A second call is ignored as a whole: no new button appears, and the true does not turn on
    // clearing by Escape. The first call settles both.
    edit.addClearButton(true);
    QCOMPARE(edit.clearButton(), button);
    QCOMPARE(edit.findChildren<CButton *>().size(), 1);
    edit.setText(QStringLiteral("x"));
    QSignalSpy cancels(&edit, &CLinEdit::cancelPressed);
    QTest::keyClick(&edit, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 0);
}

void TestLinEdit::clearButtonFollowsText()
{
    CLinEdit edit(-1);
    edit.setButtonSpacing(4);
    edit.resize(200, 30);
    edit.addClearButton(false);
    CButton *button = edit.clearButton();
    QVERIFY(!button->isVisibleTo(&edit));
    const int empty = textMarginRight(edit);
    // Nothing but the 2 pixels taken off on each side, as there is no border or padding and the
    // hidden button reserves no room.
    QCOMPARE(empty, -2);

    edit.setText(QStringLiteral("a"));
    QVERIFY(button->isVisibleTo(&edit));
    QCOMPARE(button->width(), 25);
    // The visible button adds its width and the spacing: -2 + 25 + 4 = 27.
    QCOMPARE(textMarginRight(edit), empty + 25 + 4);
    // QRect::right() is the last pixel inside, so in an edit 200 wide the button covers x 175 to
    // 199.
    QCOMPARE(button->geometry().right(), edit.width() - 1);
    QCOMPARE(button->height(), edit.height());

    edit.clear();
    QVERIFY(!button->isVisibleTo(&edit));
    QCOMPARE(textMarginRight(edit), empty);
}

void TestLinEdit::passwordWhileUnfocused()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit(&window);
    auto *edit = new CLinEdit(-1, &window);
    layout->addWidget(other);
    layout->addWidget(edit);
    edit->setText(QStringLiteral("secret"));
    edit->setPasswordMode(true);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    window.show();
    // Waits for activation and not just exposure, since focus changes reach widgets only in an
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Starts with a mode that neither state of the edit uses, so the comparison also fails if the
    // signal never comes.
    QLineEdit::EchoMode atSignal = QLineEdit::NoEcho;
    connect(edit, &CLinEdit::focused, this, [&] { atSignal = edit->echoMode(); });
    QSignalSpy lost(edit, &CLinEdit::focusLost);
    edit->setFocus();
    QTRY_COMPARE(edit->echoMode(), QLineEdit::Normal);
    // The text is already readable when focused is emitted, so a slot may rely on the echo mode.
    QCOMPARE(atSignal, QLineEdit::Normal);
    other->setFocus();
    QTRY_COMPARE(lost.count(), 1);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
}

void TestLinEdit::passwordModeOffKeepsEcho()
{
    CLinEdit edit(-1);
    edit.setPasswordMode(true);
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    edit.setPasswordMode(false);
    QVERIFY(!edit.passwordMode());
    // Turning the mode off does not bring back the normal echo. The flag and the echo mode are
    // separate, and a caller must not take one for the other.
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
}

void TestLinEdit::sizeHints()
{
    QWidget host;
    auto *edit = new CLinEdit(-1, &host);
    // The host has no layout, and Qt posts a layout request to such a parent only while it is
    // visible. The counts further down depend on this.
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    edit->setPadding(QMargins(2, 1, 2, 1));
    QCOMPARE(edit->sizeHint(), edit->minimumSizeHint());
    const QFontMetrics fm(edit->font());
    const int x = fm.horizontalAdvance(QLatin1Char('x'));
    const int metric = CStyle::current()->metric(26);
    // Compact width is the horizontal padding 2 + 2, the theme's metric times the width of an "x",
    // and 3 more pixels. The height is the padding 1 + 1 plus one line of text.
    QCOMPARE(edit->sizeHint(), QSize(4 + x * metric + 3, 2 + fm.height()));

    edit->setCompactSizeHint(false);
    edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without the compact hint the minimum shrinks to a single "x", while the size hint grows with
    // the placeholder or the text.
    QCOMPARE(edit->minimumSizeHint().width(), 4 + x + 3);
    edit->setPlaceholderText(QStringLiteral("placeholder"));
    QCOMPARE(edit->sizeHint().width(), 4 + fm.horizontalAdvance(QStringLiteral("placeholder")) + 3);
    // Clears requests still queued from the setters above, so the filter starts from nothing.
    QCoreApplication::sendPostedEvents();

    // Each text change asks the layout again.
    struct Requests : QObject
    {
        int count = 0;
        // Returning false lets the event go on to the host, so counting changes nothing.
        bool eventFilter(QObject *, QEvent *e) override
        {
            count += e->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    host.installEventFilter(&requests);
    edit->setText(QStringLiteral("a much longer text than the placeholder"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(requests.count, 1);
    QCOMPARE(edit->sizeHint().width(),
             4 + fm.horizontalAdvance(QStringLiteral("a much longer text than the placeholder")) + 3);

    // A width policy that cannot shrink is not asked.
    edit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // Changing the policy asks for a layout too, so that request is delivered before the counter
    // is reset.
    QCoreApplication::sendPostedEvents();
    requests.count = 0;
    edit->setText(QStringLiteral("b"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(requests.count, 0);
}

void TestLinEdit::iconThatIsNoPicture()
{
    CLinEdit edit(-1);
    edit.setIconName(QStringLiteral(":/no/such/picture.svg"));
    edit.setIconMargins(QMargins(3, 0, 3, 0));
    // An icon that cannot be loaded takes no room at all: its margins of 3 are left out too, and
    // just the -2 remains.
    QCOMPARE(edit.textMargins(), QMargins(-2, 0, -2, 0));
}

void TestLinEdit::innerWidgets()
{
    CLinEdit edit(-1);
    edit.setBorderWidths(QMargins(1, 1, 1, 1));
    edit.setButtonSpacing(2);
    edit.resize(200, 30);
    CWidgetBase *first = edit.addInnerWidget(innerWidget(20));
    CWidgetBase *second = edit.addInnerWidget(innerWidget(15));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(first->parent(), &edit);
    // The row is filled from the right, inside the border: 200 - 1 - 20 = 179, then 179 - 15 =
    // 164. The button spacing does not separate the two widgets; it counts once, between them and
    // the text.
    QCOMPARE(first->geometry(), QRect(179, 1, 20, 28));
    QCOMPARE(second->geometry(), QRect(164, 1, 15, 28));
    QCOMPARE(textMarginRight(edit), 20 + 15 + 2 + 1 - 2);

    first->hide();
    QCOMPARE(textMarginRight(edit), 15 + 2 + 1 - 2);
    edit.resize(220, 30);
    // The hidden widget no longer takes text margin but keeps its place in the row: 220 - 1 - 20 -
    // 15 = 184.
    QCOMPARE(second->geometry(), QRect(184, 1, 15, 28));
}

void TestLinEdit::textMarginsFromTheBox()
{
    CLinEdit edit(-1);
    edit.setBorderWidths(QMargins(1, 1, 1, 1));
    edit.setMargins(QMargins(2, 0, 3, 0));
    edit.setPadding(QMargins(5, 0, 6, 0));
    // Padding, margin and border add up, less 2: 6 on the left and 8 on the right.
    QCOMPARE(edit.textMargins(), QMargins(5 + 2 + 1 - 2, 0, 1 + 6 + 3 - 2, 0));
    // A leading icon takes its width and its margins.
    edit.setIconName(QStringLiteral(":/uilib/close-10.svg"));
    edit.setIconMargins(QMargins(3, 0, 4, 0));
    // The picture is 10 wide, so the left side grows from 6 to 6 + 10 + 3 + 4 = 23.
    QCOMPARE(edit.textMargins().left(), 5 + 2 + 1 - 2 + 10 + 3 + 4);
}

void TestLinEdit::grab()
{
    CLinEdit edit(-1);
    edit.setBorderWidths(QMargins(1, 1, 1, 1));
    edit.setBorderColors(makeStateColors(Qt::darkGray));
    edit.setBackgroundColors(makeStateColors(Qt::white));
    edit.setPadding(QMargins(4, 0, 4, 0));
    edit.addClearButton(true);
    edit.setText(QStringLiteral("Текст"));
    edit.resize(200, 28);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QImage image = edit.grab().toImage();
    // The picture is left next to the test binary to be looked at, and the test fails if that
    // directory cannot be written.
    QVERIFY(image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("clinedit.png"))));
    // Row 0 is the top border, and x = 100 is halfway along it.
    QCOMPARE(image.pixelColor(100, 0), QColor(Qt::darkGray));
}

// This macro takes the place of a main() function.
UILIB_THEMED_TEST_MAIN(TestLinEdit)
#include "tst_clinedit.moc"
