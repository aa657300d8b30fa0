/*
 * Holds a label widget to pixel-exact behaviour: most checks render the label and compare the
 * image with a plain QLabel given the text that ought to be visible. Expected strings come from
 * QFontMetrics with the label's own font and contents width, so the results don't depend on the
 * fonts installed. Other tests look at size hints, at wrapping inside long words for plain and
 * rich text, and at the opacity effect that dims a disabled label. The program has its own main(),
 * which creates the application object before the test object runs.
 */
#include "uilib/application/capplicaiton.h"
#include "uilib/effects/copacityeffect.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>

namespace {

// QImage equality takes the pixel format into account, so both sides of a comparison are brought
// to the same one.
QImage render(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A plain label showing exactly `text` where the library's label stands.
QImage renderPlain(const CWidgetText &like, const QString &text)
{
    // Font, alignment and size are copied from the label under test, so that the text is the only
    // thing left that can differ between the two images.
    QLabel plain(text);
    plain.setFont(like.font());
    plain.setAlignment(like.alignment());
    // Forces the text to be drawn literally; with automatic detection a string that looks like
    // markup would be laid out as rich text.
    plain.setTextFormat(Qt::PlainText);
    plain.resize(like.size());
    return render(&plain);
}

// A file name gives no line-break opportunity at all.
QString longPath()
{
    // The loop appends 20 characters at a time to the first 3 and stops at 303; cutting to 296 and
    // adding the 4 of ".jpg" gives exactly 300.
    QString path = QStringLiteral("C:_");
    while (path.size() < 296)
        path += QStringLiteral("very_long_file_name_");
    return path.left(296) + QStringLiteral(".jpg");
}

} // namespace

class TestWidgetText : public QObject
{
    Q_OBJECT
private slots:
    void textChangedThroughQLabel();
    void elision_data();
    void elision();
    void fontChangeKeepsElision();
    void elideModeNoneRestoresText();
    void minimumSizeHint();
    void wrapAnywhereFlag();
    void wrapAnywherePlainText();
    void wrapAnywhereRichText();
    void disabledFade();
};

void TestWidgetText::textChangedThroughQLabel()
{
    CWidgetText label;
    QSignalSpy spy(&label, &CWidgetText::textChanged);
    // QLabel::setText() isn't virtual, so calls through this pointer run the base version. The
    // signal has to come even then, when nothing declared in the subclass is called by name.
    QLabel *qt = &label;
    qt->setText(QStringLiteral("a"));
    QCOMPARE(spy.count(), 1);
    // Setting the same text again must not emit a second signal.
    qt->setText(QStringLiteral("a"));
    QCOMPARE(spy.count(), 1);
    qt->setNum(42);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(label.text(), QStringLiteral("42"));
}

void TestWidgetText::elision_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    const QString wide = QStringLiteral("A rather long caption that cannot fit");
    QTest::newRow("right, too wide") << int(Qt::ElideRight) << wide << true;
    QTest::newRow("middle, too wide") << int(Qt::ElideMiddle) << wide << true;
    QTest::newRow("right, fits") << int(Qt::ElideRight) << QStringLiteral("Short") << false;
    QTest::newRow("none, too wide") << int(Qt::ElideNone) << wide << false;
    QTest::newRow("rich text is not elided") << int(Qt::ElideRight) << QStringLiteral("<b>%1</b>").arg(wide) << false;
}

void TestWidgetText::elision()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, elided);

    CWidgetText label(-1, nullptr);
    label.setElideMode(Qt::TextElideMode(mode));
    label.setText(text);
    label.resize(120, 24);
    const QImage shown = render(&label);

    // The reference for rich text is an ordinary QLabel with the same markup. This row leaves
    // here, so its `elided` value is never compared.
    if (Qt::mightBeRichText(text)) {
        QLabel rich(text);
        rich.setFont(label.font());
        rich.resize(label.size());
        QCOMPARE(shown, render(&rich));
        return;
    }
    // The width is that of contentsRect(), not the full 120 px, because margins and frame take
    // their share before the text is laid out.
    const QString expected = elided
        ? QFontMetrics(label.font()).elidedText(text, Qt::TextElideMode(mode), label.contentsRect().width())
        : text;
    // Guards the data rows: with an unusual font a "too wide" caption might fit, and the image
    // comparison would then pass without testing elision.
    QCOMPARE(expected != text, elided);
    QCOMPARE(shown, renderPlain(label, expected));
}

void TestWidgetText::fontChangeKeepsElision()
{
    CWidgetText label(-1, nullptr);
    label.setElideMode(Qt::ElideRight);
    label.setText(QStringLiteral("Something long enough to be elided here"));
    label.resize(150, 30);
    // Shown, so that resize events arrive when they happen, not at the next grab.
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // Computed with the original font, before it changes, because this string is expected to
    // outlive that font.
    const QString before =
        QFontMetrics(label.font()).elidedText(label.text(), Qt::ElideRight, label.contentsRect().width());
    render(&label);
    QFont small = label.font();
    small.setPixelSize(8);
    label.setFont(small);
    // The elided string of the old font stays until the text or the size changes.
    QCOMPARE(render(&label), renderPlain(label, before));
    // One pixel more is enough to cause a resize event, after which the text is cut anew with the
    // 8 px font.
    label.resize(151, 30);
    const QString after = QFontMetrics(small).elidedText(label.text(), Qt::ElideRight, label.contentsRect().width());
    QCOMPARE(render(&label), renderPlain(label, after));
}

void TestWidgetText::elideModeNoneRestoresText()
{
    CWidgetText label(-1, nullptr);
    // Eliding changes the horizontal policy from Preferred to Maximum, and turning it off has to
    // put Preferred back.
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    label.setElideMode(Qt::ElideRight);
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    label.setText(QStringLiteral("A caption much wider than the label"));
    label.resize(80, 20);
    // Paints once in the elided state, so the switch to ElideNone below has a shortened text to
    // undo.
    render(&label);
    label.setElideMode(Qt::ElideNone);
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(render(&label), renderPlain(label, label.text()));
}

void TestWidgetText::minimumSizeHint()
{
    CWidgetText label(-1, nullptr);
    label.setContentsMargins(2, 3, 4, 5);
    label.setText(QStringLiteral("Wide text"));
    const QSize plain = label.minimumSizeHint();
    // The qualified call gets the base class result; without elision the two must agree.
    QCOMPARE(plain, static_cast<QLabel &>(label).QLabel::minimumSizeHint());

    label.setElideMode(Qt::ElideRight);
    const QFontMetrics metrics(label.font());
    // Sums of the contents margins set above: 2 + 4 across and 3 + 5 down.
    const QSize margins(6, 8);
    // Before the first paint there is no last text: "..." alone.
    QCOMPARE(label.minimumSizeHint(), metrics.boundingRect(QStringLiteral("...")).size() + margins);
    label.resize(200, 30);
    render(&label);
    // After a paint the minimum leaves room for the first character of the text and the dots, here
    // "W...".
    QCOMPARE(label.minimumSizeHint(), metrics.boundingRect(QStringLiteral("W...")).size() + margins);
}

void TestWidgetText::wrapAnywhereFlag()
{
    CWidgetText label(-1, nullptr);
    label.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    QVERIFY(!label.isWrapAnywhere());
    label.setWrapAnywhere(false); // never had it: nothing
    QVERIFY(!label.isWrapAnywhere());
    label.setWrapAnywhere(true);
    // Set twice but cleared by a single call further down: the flag is a state, not a counter.
    label.setWrapAnywhere(true);
    QVERIFY(label.isWrapAnywhere());
    // The wrap flag lives among the alignment bits, yet alignment() must report only the real
    // alignment.
    QCOMPARE(label.alignment(), Qt::AlignRight | Qt::AlignBottom);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(label.isWrapAnywhere()); // QLabel keeps the flag bits
    label.setWrapAnywhere(false);
    QVERIFY(!label.isWrapAnywhere());
    QCOMPARE(label.alignment(), Qt::AlignLeft | Qt::AlignTop);
}

void TestWidgetText::wrapAnywherePlainText()
{
    CWidgetText label(-1, nullptr);
    label.setWordWrap(true);
    label.setText(longPath());
    const int oneLine = QFontMetrics(label.font()).height();
    const int unbroken = label.heightForWidth(200);
    QCOMPARE(unbroken, oneLine); // no space to break at

    label.setWrapAnywhere(true);
    const int broken = label.heightForWidth(200);
    // Five lines is a loose lower bound: it would take 60 of the 300 characters on each 200 px
    // line to fit in fewer, so the check holds over a wide range of fonts.
    QVERIFY2(broken >= 5 * oneLine, qPrintable(QString::number(broken)));
    label.setWrapAnywhere(false);
    QCOMPARE(label.heightForWidth(200), unbroken);
}

void TestWidgetText::wrapAnywhereRichText()
{
    CWidgetText label(-1, nullptr);
    label.setWordWrap(true);
    label.setText(QStringLiteral("<b>%1</b>").arg(longPath()));
    label.setWrapAnywhere(true);
    const int broken = label.heightForWidth(200);
    // Searched for after heightForWidth() has made the label lay out its rich text. The same
    // pointer is used again below, so clearing the flag must change this document's wrap mode and
    // not replace the document.
    auto *document = label.findChild<QTextDocument *>();
    QVERIFY(document);
    QCOMPARE(document->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    QVERIFY(broken >= 5 * QFontMetrics(label.font()).height());

    label.setWrapAnywhere(false);
    QVERIFY(label.heightForWidth(200) < broken);
    QCOMPARE(document->defaultTextOption().wrapMode(), QTextOption::WordWrap);
}

void TestWidgetText::disabledFade()
{
    QWidget window;
    auto *label = new CWidgetText(&window);
    label->setText(QStringLiteral("text"));
    auto *effect = qobject_cast<COpacityEffect *>(label->graphicsEffect());
    QVERIFY(effect);
    // The effect is attached from the start but stays disabled while the label is fully opaque.
    QVERIFY(!effect->isEnabled());
    const double factor = CStyle::current()->disabledOpacity(0);
    QVERIFY(factor > 0);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    label->setEnabled(false);
    // The style gives the amount to take away, not the final opacity: a factor of 0.3 would end at
    // 0.7. QTRY_COMPARE keeps the event loop running until the value arrives.
    QTRY_COMPARE(effect->opacity(), 1 - factor);
    QVERIFY(effect->isEnabled());
    label->setEnabled(true);
    QTRY_COMPARE(effect->opacity(), 1.0);
    // Checked without waiting, so the effect must already be switched off when its opacity is seen
    // to reach 1.0.
    QVERIFY(!effect->isEnabled());
}

int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TestWidgetText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cwidgettext.moc"
