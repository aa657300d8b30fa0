/*
 * Covers the message dialog: when long words may break anywhere, how an empty icon name affects
 * the layout and how a line edit controls the default button. Most tests build a new dialog, set
 * its text, icon or widgets and read the label and icon back. A second theme that stacks the icon
 * above the text is registered once at the start but selected only by the last test. The earlier
 * tests therefore run with the theme that is set at start.
 */
#include <QtTest>

#include "../themedtestmain.h"
#include "uilib/style/cpalette.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

namespace {

// Icons above the message.
class StackedTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("Stacked"); }
    // Metric 6 at 0 puts the icon above the text. All other metrics come from the base theme.
    int metric(int id) const override { return id == 6 ? 0 : Cpalette::metric(id); }
};

// Finds the icon widget by a dynamic cast over all child widgets of the content panel. Callers use
// the result without a null check, so the dialog must own an icon widget.
CWidgetIcon *icon(CDialogMessage &dialog)
{
    for (QWidget *w : dialog.contentPanel()->findChildren<QWidget *>())
        if (auto *candidate = dynamic_cast<CWidgetIcon *>(w))
            return candidate;
    return nullptr;
}

} // namespace

class TestDialogMessage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wrapRule_data();
    void wrapRule();
    void wrapOnlyWhenWordWrapping();
    void emptyIconNameHidesTheIcon();
    void notEmptyLineEdit();
    void iconAboveWithOtherTheme();

private:
    StackedTheme *m_stacked = nullptr;
};

void TestDialogMessage::initTestCase()
{
    m_stacked = new StackedTheme(CSystemTools::instance());
    // Registering does not switch to the theme.
    CSystemTools::instance()->style()->registerStyle(m_stacked);
}

void TestDialogMessage::wrapRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    // The limit is on the longest word, not on the text. This text is 104 characters long, but its
    // longest word has 100 and still wraps normally. One more character turns breaking anywhere
    // on.
    QTest::newRow("100") << QStringLiteral("a ") + QString(100, QLatin1Char('x')) + QStringLiteral(" b") << false;
    QTest::newRow("101") << QStringLiteral("a ") + QString(101, QLatin1Char('x')) + QStringLiteral(" b") << true;
    // A path has no spaces, so it counts as one word, here of 123 characters.
    QTest::newRow("path") << QStringLiteral("C:/") + QString(120, QLatin1Char('p')) << true;
    // The double spaces do not count towards the word, which stays at 100.
    QTest::newRow("spaces kept") << QStringLiteral("  ") + QString(100, QLatin1Char('y')) + QStringLiteral("  ")
                                 << false;
}

void TestDialogMessage::wrapRule()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    CDialogMessage dialog(nullptr);
    dialog.messageLabel()->setWordWrap(true);
    dialog.setText(text);
    QCOMPARE(dialog.messageLabel()->isWrapAnywhere(), anywhere);
    // Short words switch it off again.
    dialog.setText(QStringLiteral("short words only"));
    QVERIFY(!dialog.messageLabel()->isWrapAnywhere());
}

void TestDialogMessage::wrapOnlyWhenWordWrapping()
{
    CDialogMessage dialog(nullptr);
    dialog.messageLabel()->setWordWrap(false);
    // 150 characters without a space are over the limit, yet nothing changes while word wrap is
    // off.
    dialog.setText(QString(150, QLatin1Char('z')));
    QVERIFY(!dialog.messageLabel()->isWrapAnywhere());
}

void TestDialogMessage::emptyIconNameHidesTheIcon()
{
    CDialogMessage dialog(nullptr);
    dialog.setText(QStringLiteral("Text"));
    dialog.setIconName(QString());
    // The dialog must be on screen first, because isVisible is false for every child of a hidden
    // window.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!icon(dialog)->isVisible());
    // The hidden icon leaves no gap: the label starts at the panel's left edge.
    QCOMPARE(dialog.messageLabel()->mapTo(dialog.contentPanel(), QPoint()).x(), 0);
    dialog.setIconName(QStringLiteral(":/uilib/close-10.svg"));
    QVERIFY(icon(dialog)->isVisible());
}

void TestDialogMessage::notEmptyLineEdit()
{
    CDialogMessage dialog(nullptr);
    auto *ok = new CButton(21);
    dialog.addButton(1, ok, true, false);
    auto *strict = new CLinEdit(29);
    strict->setText(QStringLiteral("x"));
    // False means the edit may not be empty. From then on its text switches the default button.
    dialog.addWidget(strict, false);
    // The state at the time of adding stays.
    QVERIFY(ok->isEnabled());
    // The button follows each change of text in both directions.
    strict->clear();
    QVERIFY(!ok->isEnabled());
    strict->setText(QStringLiteral("y"));
    QVERIFY(ok->isEnabled());

    auto *lax = new CLinEdit(29);
    // An edit that may be empty has no say over the button, even when it is cleared.
    dialog.addWidget(lax, true);
    lax->setText(QStringLiteral("z"));
    lax->clear();
    QVERIFY(ok->isEnabled());
    QCOMPARE(strict->parentWidget(), dialog.contentPanel());
}

void TestDialogMessage::iconAboveWithOtherTheme()
{
    // The theme stays selected afterwards. This is the last slot, and Qt Test runs slots in the
    // order they are declared.
    QVERIFY(CSystemTools::instance()->style()->setStyle(QStringLiteral("Stacked")));
    CDialogMessage dialog(nullptr);
    dialog.setText(QStringLiteral("Message"));
    dialog.setIconName(QStringLiteral(":/uilib/close-10.svg"));
    dialog.resize(300, 150);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Both rectangles are mapped to the dialog, so they can be compared whatever parents the
    // widgets have.
    const QRect iconRect(icon(dialog)->mapTo(&dialog, QPoint()), icon(dialog)->size());
    const QRect labelRect(dialog.messageLabel()->mapTo(&dialog, QPoint()), dialog.messageLabel()->size());
    QVERIFY(iconRect.bottom() < labelRect.top());
    // One pixel is allowed because the centre of an even width is rounded to a whole pixel.
    QVERIFY(qAbs(iconRect.center().x() - dialog.contentPanel()->mapTo(&dialog, dialog.contentPanel()->rect().center()).x()) <= 1);
}

UILIB_THEMED_TEST_MAIN(TestDialogMessage)
#include "tst_cdialogmessage.moc"
