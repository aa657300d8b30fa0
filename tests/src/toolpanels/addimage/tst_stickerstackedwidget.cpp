/*
 * Exercises the sticker page alone, without the editor around it: which resource files get a
 * button, in what order, and when a click emits addSticker. Buttons are looked up by the resource
 * path they carry, so the checks do not depend on places in the grid. Each test builds its own
 * page, because the checked sticker is state of the page and decides what the next click does. The
 * signals are awaited, as they need not arrive inside the click itself.
 */
#include "toolpanels/addimage/stickerstackedwidget.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cwidgettexticon.h"

#include "../../widgettest.h"

#include <QDirIterator>
#include <QSignalSpy>

namespace {

// Gives null when no button carries the path; the grid test relies on that for the words left out.
CButton *stickerButton(StickerStackedWidget &page, const QString &name)
{
    return page.stickerGroup()->buttonByData(QStringLiteral(":/svg/stickers/") + name);
}

} // namespace

class TestStickerStackedWidget : public QObject
{
    Q_OBJECT

private slots:
    void gridOffersAllButTheWords();
    void sameStickerTwiceAddsItOnce();
    void backButton();
};

void TestStickerStackedWidget::gridOffersAllButTheWords()
{
    // The resource tree holds every sticker, and only SVGs.
    QStringList all;
    QDirIterator it(QStringLiteral(":/svg/stickers"), QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next();
    // 57 files less the five words checked below leave the 52 buttons. The same count after the
    // suffix filter shows that no other kind of entry is in the tree.
    QCOMPARE(all.size(), 57);
    QCOMPARE(all.filter(QRegularExpression("\\.svg$")).size(), 57);

    StickerStackedWidget page;
    QCOMPARE(page.stickerCount(), 52);
    auto *header = page.findChild<CWidgetTextIcon *>();
    QVERIFY(header);
    QCOMPARE(header->text(), QString("Выберите стикер"));
    QCOMPARE(header->subText(), QString(" (52)"));

    const QList<QPointer<CButton>> buttons = page.stickerGroup()->buttons();
    QCOMPARE(buttons.size(), 52);
    for (const QPointer<CButton> &button : buttons) {
        QCOMPARE(button->size(), QSize(52, 52));
        QVERIFY(button->icon());
    }
    const QStringList paths = StickerStackedWidget::stickerPaths();
    QCOMPARE(paths.size(), 52);
    for (const QString &path : paths)
        QVERIFY2(stickerButton(page, QFileInfo(path).fileName()), qPrintable(path));
    // A negative index counts from the end: with 52 paths, -1 becomes 51, the last one.
    const auto name = [&paths](int i) { return QFileInfo(paths.at(i < 0 ? paths.size() + i : i)).fileName(); };
    QCOMPARE(QStringList({name(0), name(1), name(2)}),
             QStringList({"brokenheart.svg", "christmastree.svg", "clap.svg"}));
    QCOMPARE(QStringList({name(-3), name(-2), name(-1)}), QStringList({"twohand.svg", "ufo.svg", "yes.svg"}));
    // Plain text order of the whole path.
    QVERIFY(paths.indexOf(":/svg/stickers/smile1.svg") < paths.indexOf(":/svg/stickers/smile10.svg"));
    // The character after "smile" decides: "1" sorts before "2", so 16 comes ahead of 2.
    QVERIFY(paths.indexOf(":/svg/stickers/smile16.svg") < paths.indexOf(":/svg/stickers/smile2.svg"));

    for (const char *word : {"here.svg", "now.svg", "wow.svg", "yeah.svg", "zzz.svg"})
        QVERIFY2(!stickerButton(page, word), word);
    // These two are words as well, but they stay in the grid.
    QVERIFY(stickerButton(page, "no.svg"));
    QVERIFY(stickerButton(page, "yes.svg"));
}

void TestStickerStackedWidget::sameStickerTwiceAddsItOnce()
{
    StickerStackedWidget page;
    page.resize(360, 600);
    QVERIFY(WidgetTest::showAndActivate(&page));
    QSignalSpy added(&page, &StickerStackedWidget::addSticker);
    CButton *fire = stickerButton(page, "fire.svg");
    QTRY_VERIFY(fire->isVisible());

    WidgetTest::click(fire);
    QTRY_COMPARE(added.count(), 1);
    QCOMPARE(added.last().value(0).toString(), QString(":/svg/stickers/fire.svg"));

    // The page is left and opened again; the sticker stays checked, and the
    // next click only unchecks it.
    page.hide();
    QVERIFY(WidgetTest::showAndActivate(&page));
    QVERIFY(fire->isChecked());
    WidgetTest::click(fire);
    QVERIFY(!fire->isChecked());
    // Gives a late signal the chance to arrive; without this the unchanged count could merely be
    // early.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(added.count(), 1);

    WidgetTest::click(fire);
    QTRY_COMPARE(added.count(), 2);
    QCOMPARE(added.last().value(0).toString(), QString(":/svg/stickers/fire.svg"));

    // Another sticker is added at its first click.
    WidgetTest::click(stickerButton(page, "clap.svg"));
    QTRY_COMPARE(added.count(), 3);
    QCOMPARE(added.last().value(0).toString(), QString(":/svg/stickers/clap.svg"));
    // Checking one sticker unchecks the other, although a click can also leave none checked.
    QVERIFY(!fire->isChecked());
}

void TestStickerStackedWidget::backButton()
{
    StickerStackedWidget page;
    QVERIFY(WidgetTest::showAndActivate(&page));
    QSignalSpy back(&page, &StickerStackedWidget::buttonBackClick);
    CButton *button = nullptr;
    // The back button is found by elimination, as the CButton that is not in the sticker group.
    for (CButton *candidate : page.findChildren<CButton *>()) {
        if (!page.stickerGroup()->buttons().contains(candidate))
            button = candidate;
    }
    QVERIFY(button);
    WidgetTest::click(button);
    QTRY_COMPARE(back.count(), 1);
}

EDITOR_THEMED_TEST_MAIN(TestStickerStackedWidget)

#include "tst_stickerstackedwidget.moc"
