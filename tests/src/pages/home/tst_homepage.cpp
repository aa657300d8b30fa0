/*
 * Checks the start page against the real application object: its buttons, the area that takes
 * dropped pictures, and the cards of recent files. Each case prepares the recent list or the
 * clipboard first and then builds the page, because the page reads both when it is made and keeps
 * what it found. Drags are fed in at the platform layer, so they take the same way through Qt as
 * real ones, and clicks go through the shared widget helpers. Opening is observed through the
 * application's fileChanged signal. The application, its recent list and the clipboard are shared
 * by all the cases, so they are emptied before each one.
 */
#include "app/application.h"
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "pages/home/homepage.h"
#include "pages/home/latestfileswidget.h"
#include "pages/home/mainhomewidget.h"
#include "pages/home/picturefileicon.h"
#include "pages/home/projectcardwidget.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "../../widgettest.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

Application *app()
{
    return Application::instance();
}

QColor role(int id)
{
    return CStyle::current()->color(id);
}

// The caller owns the result; the tests keep it in a QScopedPointer.
QMimeData *uriList(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}

// Drags arrive as the window system hands them over; the widget's window must be shown.
QPoint inWindow(QWidget *widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

// Whether the widget takes a drag of mime as it enters.
bool entered(QWidget *widget, const QMimeData *mime)
{
    const QPlatformDragQtResponse answer = QWindowSystemInterface::handleDrag(
        widget->window()->windowHandle(), mime, inWindow(widget), Qt::CopyAction | Qt::MoveAction,
        Qt::LeftButton, Qt::NoModifier);
    return answer.isAccepted();
}

// A drag without mime data is how the platform layer reports that the drag has left the window.
// Tests that entered an area call this so that the next drag starts afresh.
void left(QWidget *widget)
{
    QWindowSystemInterface::handleDrag(widget->window()->windowHandle(), nullptr, QPoint(), Qt::IgnoreAction,
                                       Qt::NoButton, Qt::NoModifier);
}

// Copy and move are both offered, and the drop counts as taken only if the page chose copy. With a
// move, the source of the drag could delete the original file.
bool dropped(QWidget *widget, const QMimeData *mime)
{
    const QPlatformDropQtResponse answer = QWindowSystemInterface::handleDrop(
        widget->window()->windowHandle(), mime, inWindow(widget), Qt::CopyAction | Qt::MoveAction,
        Qt::NoButton, Qt::NoModifier);
    return answer.isAccepted() && answer.acceptedAction() == Qt::CopyAction;
}

// The largest difference in any one channel: (10, 20, 30) against (12, 25, 30) gives 5. Alpha is
// left out.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The page in a window of its own, shown.
struct ShownPage
{
    // The page is made here and not in show, so the recent files and the clipboard must be set
    // before a ShownPage is declared. The margins are zero so that the page fills the window.
    ShownPage()
    {
        window.resize(1200, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new HomePage(&window);
        layout->addWidget(page);
    }
    bool show() { return WidgetTest::showAndActivate(&window); }
    QVector<CButton *> buttons() const { return page->dropArea()->buttons(); }
    QList<ProjectCardWidget *> cards() const { return page->recentFiles()->cards(); }

    QWidget window;
    // A child of window, which deletes it.
    HomePage *page = nullptr;
};

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buttonsSayWhatWasAsked();
    void clipboardButtonDecidedOnce();
    void dragEnter_data();
    void dragEnter();
    void dropOpensTheFirstPictureOnly();
    void dragRefusedWhileModal();
    void dragOverRecentListRefused();
    void dropFrame();
    void cardsShowTheListAsItWas();
    void cardPictureDecodedAtShownSize();
    void cardCloseButton();
    void cardOpensItsFile();
    void emptyListHidden();

private:
    // The file is written the first time a name is asked for. Later calls return the same path and
    // ignore size, so a picture of another size needs a name of its own.
    QString picture(const QString &name, QSize size = QSize(60, 40));

    QTemporaryDir m_dir;
    // Made in initTestCase and used by the fileChanged handler for as long as the tests run.
    QPointer<WorkplaceView> m_view;
};

QString TestHomePage::picture(const QString &name, QSize size)
{
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x40, 0x90, 0xD0));
        image.save(path);
    }
    return path;
}

void TestHomePage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // What the editor page does with every opened picture: put it on the canvas.
    m_view = new WorkplaceView;
    connect(app(), &Application::fileChanged, this, [this] {
        // The signal comes for each opened picture, and a document that already has a scene keeps
        // it.
        if (!app()->document()->scene())
            app()->document()->createScene(m_view);
    });
}

void TestHomePage::init()
{
    // Both outlive a single case; a leftover file would add a card, and a leftover picture would
    // bring up the clipboard button.
    app()->recentsModel()->clear(true);
    QGuiApplication::clipboard()->clear();
}

void TestHomePage::buttonsSayWhatWasAsked()
{
    // Needed before the page is built, or the fourth button stays hidden and cannot be clicked.
    QGuiApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32));
    ShownPage shown;
    QVERIFY(shown.show());
    const QStringList texts{"Выбрать изображение", "Создать новое изображение", "Галерея", "Создать из буфера обмена"};
    QList<QSignalSpy *> spies{new QSignalSpy(shown.page, &HomePage::openFileClicked),
                              new QSignalSpy(shown.page, &HomePage::newFileClicked),
                              new QSignalSpy(shown.page, &HomePage::openGalleryClicked),
                              new QSignalSpy(shown.page, &HomePage::createFromClipboardClicked)};
    for (int i = 0; i < 4; ++i) {
        CButton *button = shown.buttons().at(i);
        QCOMPARE(button->text(), texts.at(i));
        QVERIFY(button->isVisible());
        WidgetTest::click(button);
        QTRY_COMPARE(spies.at(i)->count(), 1);
        // Checks all four signals after each click, not just the expected one: after the second
        // button the counts are 1, 1, 0, 0. A button wired to a neighbour's signal, or to two
        // signals, fails here.
        for (int j = 0; j < 4; ++j)
            QCOMPARE(spies.at(j)->count(), j <= i ? 1 : 0);
    }
    qDeleteAll(spies);
    auto *drop = shown.page->dropArea();
    QCOMPARE(drop->findChildren<CWidgetText *>().at(0)->text(), QString("Перетащите изображение сюда"));
    QCOMPARE(drop->findChildren<CWidgetText *>().at(1)->text(), QString("или используйте кнопки ниже"));
}

void TestHomePage::clipboardButtonDecidedOnce()
{
    ShownPage without;
    QVERIFY(without.show());
    QVERIFY(!without.buttons().at(3)->isVisible());
    // A picture copied later does not bring the button back.
    QGuiApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32));
    // Leaves time for the clipboard's change signal to arrive; checked at once, the button would
    // be hidden in any case.
    QTest::qWait(50);
    QVERIFY(!without.buttons().at(3)->isVisible());

    // A second page built now finds the picture, while the first one, still open, keeps its
    // earlier decision.
    ShownPage with;
    QVERIFY(with.show());
    QVERIFY(with.buttons().at(3)->isVisible());
}

// accepted and highlighted are separate columns because they differ for a text file: a list of
// files lights the frame whatever they are, but only pictures can be dropped. Mime data without a
// file list does neither.
void TestHomePage::dragEnter_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("uriList");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("highlighted");
    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("text");
    text.close();
    QTest::newRow("pictures") << QStringList{picture("a.png"), picture("b.png")} << true << true << true;
    // The frame lights up, but nothing can be dropped.
    QTest::newRow("text file") << QStringList{text.fileName()} << true << false << true;
    QTest::newRow("no file list") << QStringList() << false << false << false;
}

void TestHomePage::dragEnter()
{
    QFETCH(QStringList, files);
    QFETCH(bool, uriList);
    QFETCH(bool, accepted);
    QFETCH(bool, highlighted);

    ShownPage shown;
    QVERIFY(shown.show());
    MainHomeWidget *area = shown.page->dropArea();
    // The fetched bool hides the function of the same name, hence the leading colons.
    QScopedPointer<QMimeData> mime(uriList ? ::uriList(files) : new QMimeData);
    if (!uriList)
        mime->setText(QStringLiteral("some text"));
    QSignalSpy opened(app(), &Application::fileChanged);
    QCOMPARE(entered(area, mime.data()), accepted);
    QCOMPARE(area->isHighlighted(), highlighted);
    left(area);
    QVERIFY(!area->isHighlighted());

    // The drag left above, so it enters again to give the drop a drag to end. A refused drag is
    // dropped too, to show that it opens nothing.
    QCOMPARE(entered(area, mime.data()), accepted);
    QCOMPARE(dropped(area, mime.data()), accepted);
    QVERIFY(!area->isHighlighted());
    QCOMPARE(opened.count(), accepted ? 1 : 0);
}

void TestHomePage::dropOpensTheFirstPictureOnly()
{
    ShownPage shown;
    QVERIFY(shown.show());
    MainHomeWidget *area = shown.page->dropArea();
    QSignalSpy opened(app(), &Application::fileChanged);
    const QStringList three{picture("one.png"), picture("two.png"), picture("three.png")};
    QScopedPointer<QMimeData> mime(uriList(three));
    QVERIFY(entered(area, mime.data()));
    QVERIFY(dropped(area, mime.data()));
    QCOMPARE(opened.count(), 1);
    // The signal's first argument is the path of the opened file.
    QCOMPARE(opened.at(0).at(0).toString(), three.first());
    QCOMPARE(app()->document()->filePath(), three.first());
}

void TestHomePage::dragRefusedWhileModal()
{
    ShownPage shown;
    QVERIFY(shown.show());
    MainHomeWidget *area = shown.page->dropArea();
    QDialog modal;
    modal.setModal(true);
    modal.show();
    // The drag is sent once Qt reports the dialog as modal; sent sooner, the page could still
    // accept it.
    QTRY_VERIFY(QApplication::activeModalWidget());
    QScopedPointer<QMimeData> mime(uriList({picture("a.png")}));
    QVERIFY(!entered(area, mime.data()));
    QVERIFY(!area->isHighlighted());
    // Ends the refused drag as well, so that the one after the dialog is a new entry and is
    // decided anew.
    left(area);
    modal.hide();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(entered(area, mime.data()));
    left(area);
}

// The list lies on the same page as the drop area but takes no files itself, and a drag over it
// must not light the area's frame either.
void TestHomePage::dragOverRecentListRefused()
{
    app()->recentsModel()->add(picture("a.png"), true);
    ShownPage shown;
    QVERIFY(shown.show());
    QVERIFY(shown.page->recentFiles()->isVisible());
    QScopedPointer<QMimeData> mime(uriList({picture("b.png")}));
    QVERIFY(!entered(shown.page->recentFiles(), mime.data()));
    QVERIFY(!shown.page->dropArea()->isHighlighted());
    left(shown.page->recentFiles());
}

void TestHomePage::dropFrame()
{
    ShownPage shown;
    QVERIFY(shown.show());
    MainHomeWidget *area = shown.page->dropArea();
    const QColor background = role(1015);
    // A point in the lower left, well inside the frame, used for both the plain and the lit fill.
    const QPoint inside(60, area->height() - 60);

    // Dashes along the top edge: frame pixels and background between them.
    QImage plain = area->grab().toImage();
    int dashes = 0, gaps = 0;
    // Row 24 is where the top edge of the frame runs, and 60 pixels are left out at both ends to
    // keep clear of the corners. A solid line would give no gaps and a missing one no dashes, so
    // both counts have to pass 50.
    for (int x = 60; x < area->width() - 60; ++x) {
        const QColor c = plain.pixelColor(x, 24);
        (distance(c, background) > 20 ? dashes : gaps) += 1;
    }
    QVERIFY2(dashes > 50 && gaps > 50, qPrintable(QString("%1 %2").arg(dashes).arg(gaps)));
    QCOMPARE(plain.pixelColor(inside), background);

    // Lit: the accent fills the frame faintly.
    QScopedPointer<QMimeData> mime(uriList({picture("a.png")}));
    QVERIFY(entered(area, mime.data()));
    const QImage lit = area->grab().toImage();
    const QColor accent = role(21);
    // Nine parts background and one part accent in each channel: 200 under an accent of 100
    // becomes 190. The comparison allows a difference of 2 for rounding.
    const QColor fill = QColor::fromRgbF(background.redF() * 0.9 + accent.redF() * 0.1,
                                         background.greenF() * 0.9 + accent.greenF() * 0.1,
                                         background.blueF() * 0.9 + accent.blueF() * 0.1);
    QVERIFY(distance(lit.pixelColor(inside), fill) <= 2);

    left(area);

    // A partial repaint draws the frame around the whole area, not around the repainted part.
    const QRect part(100, area->height() - 250, 300, 150);
    QImage painted(part.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    // render puts the top left corner of the region at the image's origin, so row 24 of the image
    // is row height - 226 of the area.
    area->render(&painted, QPoint(), QRegion(part));
    for (int x = 30; x < part.width() - 30; ++x)
        QCOMPARE(painted.pixelColor(x, 24), background);
}

void TestHomePage::cardsShowTheListAsItWas()
{
    RecentsModel *recents = app()->recentsModel();
    recents->add(picture("first.png"), true);
    recents->add(picture("second.jpg"), true);
    recents->add(picture("holiday.2024.png"), true);
    ShownPage shown;
    QVERIFY(shown.show());
    QCOMPARE(shown.page->recentFiles()->findChild<CWidgetText *>()->text(), QString("Недавние файлы"));

    const QList<ProjectCardWidget *> cards = shown.cards();
    QStringList texts;
    for (ProjectCardWidget *card : cards)
        texts << card->text();
    // The file added last comes first, and the name is cut at its first dot, so holiday.2024.png
    // reads "holiday". The tool tip below still gives the full path.
    QCOMPARE(texts, QStringList({"holiday", "second", "first"}));
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_dir.path()).absoluteFilePath());
    QCOMPARE(cards.first()->subText(), folder);
    QCOMPARE(cards.first()->toolTip(), QDir::toNativeSeparators(picture("holiday.2024.png")));
    QVERIFY(cards.first()->hasIcon());

    // Opened later: in the model at once, among the cards from the next start.
    recents->add(picture("later.png"), true);
    QCOMPARE(shown.cards().size(), 3);

    const QString shots = QStringLiteral(SCREENSHOT_DIR);
    // Saving an image does not create folders, so the folder is made first.
    QDir().mkpath(shots);
    QVERIFY(shown.window.grab().save(shots + "/homepage-three-cards.png"));
}

void TestHomePage::cardPictureDecodedAtShownSize()
{
    const QString big = picture("big.jpg", QSize(3000, 2000));
    app()->recentsModel()->add(big, true);
    ShownPage shown;
    QVERIFY(shown.show());
    ProjectCardWidget *card = shown.cards().value(0);
    QVERIFY(card);
    auto *icon = dynamic_cast<PictureFileIcon *>(card->icon());
    QVERIFY(icon);
    // The size of the picture in the file is known before anything is decoded for the card.
    QCOMPARE(icon->size(), QSize(3000, 2000));
    // Decoding happens when the card is painted, so the grab has to come before decodedSize is
    // read.
    card->grab();
    const double ratio = card->devicePixelRatioF();
    // In device pixels, so on a screen with ratio 2 the picture is decoded twice as wide and high.
    // With the proportions kept, a box of 90x90 would give 90x60 for this file.
    const QSize box = card->iconSize() * ratio;
    QVERIFY(!icon->decodedSize().isEmpty());
    QCOMPARE(icon->decodedSize(), QSize(3000, 2000).scaled(box, Qt::KeepAspectRatio));
}

void TestHomePage::cardCloseButton()
{
    RecentsModel *recents = app()->recentsModel();
    recents->add(picture("first.png"), true);
    recents->add(picture("second.png"), true);
    ShownPage shown;
    QVERIFY(shown.show());
    // A QPointer turns null when the card is deleted, which is how the test sees it go.
    QPointer<ProjectCardWidget> top = shown.cards().at(0);
    QVERIFY(!top->closeButton()->isVisible());
    WidgetTest::moveTo(top, top->rect().center());
    QTRY_VERIFY(top->closeButton()->isVisible());
    // Moving onto another widget ends the hover, and the button must hide again.
    WidgetTest::moveTo(shown.page->dropArea(), QPoint(10, 10));
    QTRY_VERIFY(!top->closeButton()->isVisible());

    WidgetTest::moveTo(top, top->rect().center());
    QTRY_VERIFY(top->closeButton()->isVisible());
    // Watches that a click on the close button removes the card without also opening its file.
    QSignalSpy opened(app(), &Application::fileChanged);
    WidgetTest::click(top->closeButton());
    QTRY_VERIFY(!top);
    QCOMPARE(recents->files().size(), 1);
    // second.png was added last and so was the top card; closing it leaves first.png.
    QCOMPARE(recents->files().first().fileName(), QString("first.png"));
    QVERIFY(shown.page->recentFiles()->isVisible());
    QCOMPARE(opened.count(), 0);

    // The last card gone, the list goes too.
    QPointer<ProjectCardWidget> last = shown.cards().at(0);
    WidgetTest::moveTo(last, last->rect().center());
    QTRY_VERIFY(last->closeButton()->isVisible());
    WidgetTest::click(last->closeButton());
    QTRY_VERIFY(!last);
    QVERIFY(recents->files().isEmpty());
    QVERIFY(shown.page->recentFiles()->isHidden());
}

void TestHomePage::cardOpensItsFile()
{
    const QString path = picture("card.png");
    app()->recentsModel()->add(path, true);
    ShownPage shown;
    QVERIFY(shown.show());
    QSignalSpy opened(app(), &Application::fileChanged);
    WidgetTest::click(shown.cards().at(0), QPoint(20, 20));
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), path);
}

void TestHomePage::emptyListHidden()
{
    ShownPage shown;
    QVERIFY(shown.show());
    // isHidden is true for a widget that was hidden itself, while a false isVisible could also
    // come from a hidden parent.
    QVERIFY(shown.page->recentFiles()->isHidden());
    // The drop area takes the whole page.
    QCOMPARE(shown.page->dropArea()->width(), shown.page->width());
}

// Written out because these tests need an Application with settings in place before the first page
// is built. The application is declared before the test object and so outlives it, which matters
// as the tests reach it through Application::instance.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestHomePage"));
    registerStreamOperators();
    // Has the application as its parent and is freed along with it.
    auto *settings = new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);
    CSystemTools::instance();
    TestHomePage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_homepage.moc"
