/*
 * Drives the footer bar of the editor page by clicks and hotkeys and checks its zoom row, file
 * buttons, name label and steps through a folder. A request for another file goes from the footer
 * to the page and, by the connection made in initTestCase, to the application, which opens it and
 * so updates the footer. The fixture, footer and slider are shared by all tests. Dialogs and the
 * recycle bin are replaced through global hooks that cleanup resets after each test.
 */
#include "app/ui.h"
#include "pages/editor/mainfooter.h"
#include "pages/gallery/recyclebin.h"
#include "uilib/widgets/cslider.h"

#include "editorapptest.h"
#include "editorfixture.h"

#include <QSignalSpy>

using namespace EditorTest;

namespace {

// Keeps what would have gone to the bin.
class KeepingBin : public RecycleBin
{
public:
    // Really deletes the file, so the folder no longer holds it, and notes its path first, even if
    // the removal then fails. The string pointer is left untouched; failure is told by the return
    // value alone.
    bool moveToTrash(const QString &path, QString *) override
    {
        binned << path;
        return QFile::remove(path);
    }
    QStringList binned;
};

} // namespace

class TestMainFooter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sliderAndScale_data();
    void sliderAndScale();
    void viewZoomMovesSliderSilently();
    void buttonsAskTheirSteps();
    void programMadePictureDisablesFileButtons();
    void stepsThroughTheFolder();
    void deletingTheOnlyFileAsksForNothing();
    void refusedStepStaysOnTheOpenPicture_data();
    void refusedStepStaysOnTheOpenPicture();
    void deleteAfterARefusedStepTakesTheOpenPicture();
    void infoButtonShowsTheFile();
    void saveAsNamesTheNewFile();
    void longNameElided();

private:
    CButton *button(const QString &toolTip) const;
    QString openMiddleOfThree(const QTemporaryDir &folder, bool lastUnreadable = false);
    CWidgetText *nameLabel() const;
    QStringList texts() const;

    std::unique_ptr<Fixture> f;
    // The footer and slider belong to the page inside the fixture and are valid only while f
    // lives.
    MainFooter *footer = nullptr;
    CSlider *slider = nullptr;
};

void TestMainFooter::initTestCase()
{
    f.reset(new Fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&f->window));
    footer = f->page->findChild<MainFooter *>();
    QVERIFY(footer);
    slider = footer->findChild<CSlider *>();
    QVERIFY(slider);
    // The value tables below rely on this range: 1 and 100 are the ends at which scales are
    // clamped.
    QCOMPARE(slider->minimum(), 1);
    QCOMPARE(slider->maximum(), 100);
    // The window's first move brings no enter event; a click needs the button entered.
    QTest::mouseMove(f->window.windowHandle(), QPoint(1, 1));
    // What the main window does with the page's request for another file.
    connect(f->page, &EditorPage::fileChanged, app(), &Application::openFile);
}

// Runs after a failed test too. The bin set by a test is a local object that is already gone by
// now, so the pointer to it must not stay behind.
void TestMainFooter::cleanup()
{
    CDialog::setExecAnswer(nullptr);
    RecycleBin::setInstance(nullptr);
}

// Finds a button by its visible tool tip, or returns null when none matches. A tip changed in the
// footer must be changed in these tests as well.
CButton *TestMainFooter::button(const QString &toolTip) const
{
    for (CButton *candidate : footer->findChildren<CButton *>()) {
        if (candidate->toolTip() == toolTip)
            return candidate;
    }
    return nullptr;
}

// The name label is recognised by eliding on the right. Another label of the footer given the same
// mode could be returned in its place.
CWidgetText *TestMainFooter::nameLabel() const
{
    for (CWidgetText *label : footer->findChildren<CWidgetText *>()) {
        if (label->elideMode() == Qt::ElideRight)
            return label;
    }
    return nullptr;
}

// a.png, b.png and c.png; b is open and edited, as the user left it.
QString TestMainFooter::openMiddleOfThree(const QTemporaryDir &folder, bool lastUnreadable)
{
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        QImage image(QSize(20, 10), QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(folder.filePath(name));
    }
    // Overwrites c.png with text, so it is still listed as a picture by its name but cannot be
    // read. The file is closed at the end of this block, before anything is opened.
    if (lastUnreadable) {
        QFile broken(folder.filePath("c.png"));
        broken.open(QIODevice::WriteOnly);
        broken.write("not a picture");
    }
    app()->openImage(folder.filePath("b.png"), false);
    // Clearing the history first makes modify() the single unsaved change.
    document()->commandManager()->clear();
    // With an unreadable neighbour b stays unedited, so no unsaved-changes question comes and the
    // one box seen is about the file that failed.
    if (!lastUnreadable)
        f->modify();
    return folder.filePath("b.png");
}

QStringList TestMainFooter::texts() const
{
    QStringList all;
    for (CWidgetText *label : footer->findChildren<CWidgetText *>())
        all << label->text();
    return all;
}

// The rows fit scale = 0.05 + value * value / 1000: for 31 that is 0.05 + 0.961 = 1.011, and for
// 100 it is 10.05. The slider therefore has no position for exactly 100 %.
void TestMainFooter::sliderAndScale_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("valueOfScale");
    QTest::newRow("low end") << 1 << 0.051 << 1;
    QTest::newRow("100 %") << 31 << 1.011 << 31;
    QTest::newRow("high end") << 100 << 10.05 << 100;
    QTest::newRow("middle") << 50 << 2.55 << 50;
}

void TestMainFooter::sliderAndScale()
{
    QFETCH(int, value);
    QFETCH(double, scale);
    QFETCH(int, valueOfScale);

    QCOMPARE(MainFooter::sliderValueForScale(scale), valueOfScale);
    // A slider signals only when its value changes, so it is first moved off the tested value: to
    // 2 for the row with 1, to 1 for the others. The silent setter keeps that move from asking for
    // a zoom.
    setSliderValueSilently(slider, value == 1 ? 2 : 1);
    QSignalSpy asked(footer, &MainFooter::zoomChanged);
    slider->setValue(value);
    QCOMPARE(asked.count(), 1);
    QVERIFY(qFuzzyCompare(asked.first().first().toDouble(), scale));
}

// Sets the zoom as the view reports it and checks slider and label. The slider takes the nearest
// position: for 0.5 the root of (0.5 - 0.05) * 1000 is about 21.2, so it stands at 21.
void TestMainFooter::viewZoomMovesSliderSilently()
{
    struct Case
    {
        double scale;
        int value;
        const char *percent;
    };
    // Outside 5 % .. 1000 % the slider stays at its end and the label tells the truth.
    const Case cases[] = {{1.0, 31, "100%"}, {0.05, 1, "5%"}, {0.03, 1, "3%"}, {0.0, 1, "0%"},
                          {0.5, 21, "50%"},  {10.0, 100, "1000%"}, {25.0, 100, "2500%"}};
    // One spy covers all the cases. If setZoom asked for a zoom in turn, the rounded slider value
    // would come back to the view: 1.0 would become 31 and then 1.011.
    QSignalSpy asked(footer, &MainFooter::zoomChanged);
    for (const Case &c : cases) {
        footer->setZoom(c.scale);
        QCOMPARE(slider->value(), c.value);
        QVERIFY2(texts().contains(c.percent), c.percent);
    }
    QCOMPARE(asked.count(), 0);
}

void TestMainFooter::buttonsAskTheirSteps()
{
    // An ordinary file is opened first, because the library button is disabled for a program-made
    // picture.
    f->open("photo.png");
    QSignalSpy steps(footer, &MainFooter::zoomStep);
    QSignalSpy scales(footer, &MainFooter::zoomChanged);
    QSignalSpy fits(footer, &MainFooter::currentFitScreen);
    QSignalSpy library(footer, &MainFooter::libraryChanged);

    click(button("Уменьшить"));
    QTRY_COMPARE(steps.count(), 1);
    click(button("Увеличить"));
    QTRY_COMPARE(steps.count(), 2);
    QCOMPARE(steps.at(0), QVariantList({-0.1, true}));
    QCOMPARE(steps.at(1), QVariantList({0.1, true}));

    click(button("Вернуть исходный размер"));
    QTRY_COMPARE(scales.count(), 1);
    // The button asks for exactly 1.0, not for the 1.011 of the nearest slider position.
    QCOMPARE(scales.first().first().toDouble(), 1.0);
    click(button("Подогнать под размер экрана"));
    QTRY_COMPARE(fits.count(), 1);
    click(button("Библиотека"));
    QTRY_COMPARE(library.count(), 1);

    // Their keys do the same.
    QVERIFY(footer->handleHotkey(HotKey::KI_Zoom_In));
    QVERIFY(footer->handleHotkey(HotKey::KI_Gallery));
    // The hotkeys act within the call, so the counts are compared without waiting: one more step
    // after the two clicks, one more library request after the first.
    QCOMPARE(steps.count(), 3);
    QCOMPARE(library.count(), 2);
    // A key that is not the footer's is refused, which leaves it for others to handle.
    QVERIFY(!footer->handleHotkey(HotKey::KI_Undo));
}

void TestMainFooter::programMadePictureDisablesFileButtons()
{
    const QStringList fileButtons = {"Удалить текущее изображение", "Библиотека", "Предыдущее фото",
                                     "Следующее фото", "Свойства файла"};
    // Puts a second picture in the folder, so the step buttons are off because the picture is
    // program-made and not because it has no neighbour.
    f->picture("another.png");
    f->open("New_image_1.png", true);
    for (const QString &toolTip : fileButtons)
        QVERIFY2(!button(toolTip)->isEnabled(), qPrintable(toolTip));

    QSignalSpy library(footer, &MainFooter::libraryChanged);
    QSignalSpy files(footer, &MainFooter::fileChanged);
    Answers asked;
    // The footer still takes these keys, returning true, although they must have no effect here.
    for (int id : {HotKey::KI_Delete, HotKey::KI_Gallery, HotKey::KI_InfoImage, HotKey::KI_NextImage,
                   HotKey::KI_PreviewImage})
        QVERIFY(footer->handleHotkey(id));
    // Gives requests that might come later time to arrive before the counts are checked for zero.
    QTest::qWait(50);
    QCOMPARE(library.count(), 0);
    QCOMPARE(files.count(), 0);
    QCOMPARE(asked.seen, QStringList());
    QVERIFY(QFile::exists(f->picture("New_image_1.png")));

    // An ordinary file gives them back, even at an end of the folder.
    f->open("another.png");
    for (const QString &toolTip : fileButtons)
        QVERIFY2(button(toolTip)->isEnabled(), qPrintable(toolTip));
}

void TestMainFooter::stepsThroughTheFolder()
{
    QTemporaryDir folder;
    QStringList paths;
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        paths << folder.filePath(name);
        QImage image(QSize(20, 10), QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(paths.last()));
    }
    // An empty file that is no picture and sorts after c.png. Stepping and deleting must pass over
    // it.
    QFile(folder.filePath("notes.txt")).open(QIODevice::WriteOnly);

    app()->openImage(paths.at(1), false);
    QSignalSpy files(footer, &MainFooter::fileChanged);
    QVERIFY(footer->handleHotkey(HotKey::KI_NextImage));
    QCOMPARE(files.count(), 1);
    // The folder in name order: b's next is c.
    const QString next = files.takeFirst().first().toString();
    // The request was taken out of the spy, so the count after the deletion starts again from
    // zero. It has also opened c, which is therefore the file deleted next.
    QCOMPARE(next, paths.at(2));

    // The bin takes the current file, the next one in the list comes in its place.
    KeepingBin bin;
    RecycleBin::setInstance(&bin);
    Answers asked({press(2)});
    QVERIFY(footer->handleHotkey(HotKey::KI_Delete));
    QCOMPARE(asked.seen, QStringList{"CDialogMessage"});
    // The binned path shows that the footer had moved on to c and did not still hold b.
    QCOMPARE(bin.binned, QStringList{next});
    QCOMPARE(files.count(), 1);
    // c was the last picture, so nothing follows it and the footer falls back to b, the new end of
    // the list.
    QCOMPARE(files.first().first().toString(), paths.at(1));
}

// Deletes the one picture of a folder. The confirmation is the only box, and the file buttons go
// off because there is no file left to act on.
void TestMainFooter::deletingTheOnlyFileAsksForNothing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("only.png");
    QImage image(QSize(20, 10), QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path));
    app()->openImage(path, false);

    KeepingBin bin;
    RecycleBin::setInstance(&bin);
    QSignalSpy files(footer, &MainFooter::fileChanged);
    Answers asked({press(2)});
    QVERIFY(footer->handleHotkey(HotKey::KI_Delete));
    QCOMPARE(bin.binned, QStringList{path});
    // No file to step to: nothing is opened, no open-file dialog is asked for.
    QCOMPARE(files.count(), 0);
    QCOMPARE(asked.seen, QStringList{"CDialogMessage"});
    QVERIFY(!button("Удалить текущее изображение")->isEnabled());
    QVERIFY(!button("Свойства файла")->isEnabled());
    QVERIFY(!button("Следующее фото")->isEnabled());
}

// The columns name the button whose step is refused, the button clicked next and the file that
// click must open. The pair tells the two positions apart: after a refused step from b to c, going
// back must open a; a footer that had already moved to c would open b.
void TestMainFooter::refusedStepStaysOnTheOpenPicture_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("opened");
    // The unsaved-changes question cancelled, then answered "Нет".
    QTest::newRow("next cancelled") << false << "Следующее фото" << "Предыдущее фото" << "a.png";
    QTest::newRow("previous cancelled") << false << "Предыдущее фото" << "Следующее фото" << "c.png";
    QTest::newRow("next unreadable") << true << "Следующее фото" << "Предыдущее фото" << "a.png";
}

void TestMainFooter::refusedStepStaysOnTheOpenPicture()
{
    QFETCH(bool, unreadable);
    QFETCH(QString, refused);
    QFETCH(QString, then);
    QFETCH(QString, opened);
    QTemporaryDir folder;
    const QString open = openMiddleOfThree(folder, unreadable);

    Answers asked;
    click(button(refused));
    // Each row expects one box: the question about unsaved changes, or the message about the
    // unreadable file.
    QTRY_COMPARE(asked.seen, QStringList{"CDialogMessage"});
    QCOMPARE(document()->filePath(), open);
    QCOMPARE(nameLabel()->text(), QString("b"));
    // The edits must survive a refused step. The unreadable row has none, so its document stays
    // unmodified.
    QCOMPARE(document()->isModified(), !unreadable);
    if (!unreadable)
        QCOMPARE(document()->rootObject()->value(QLatin1String("Name")).toString(), QString("changed"));

    // The next step starts from the open picture, not from the refused one.
    CDialog::setExecAnswer(press(1));
    click(button(then));
    QTRY_COMPARE(document()->filePath(), folder.filePath(opened));
    QCOMPARE(nameLabel()->text(), QFileInfo(opened).completeBaseName());
}

// Refuses a step, deletes the open picture and refuses the step that follows the deletion. The
// document must stay open with its edits although its file is gone from the folder.
void TestMainFooter::deleteAfterARefusedStepTakesTheOpenPicture()
{
    QTemporaryDir folder;
    const QString open = openMiddleOfThree(folder);
    KeepingBin bin;
    RecycleBin::setInstance(&bin);

    // Cancelled; then the open picture goes to the bin, and the question for
    // its neighbour is cancelled too: the edits stay.
    Answers asked({press(0), press(2), press(0)});
    click(button("Следующее фото"));
    QTRY_COMPARE(asked.seen.size(), 1);
    click(button("Удалить текущее изображение"));
    // Two more boxes after the first: the confirmation of the deletion and the question about the
    // edits before c is opened.
    QTRY_COMPARE(asked.seen.size(), 3);
    // It is b that is deleted, the picture on screen, and not c, which the refused step had aimed
    // at.
    QCOMPARE(bin.binned, QStringList{open});
    QCOMPARE(document()->filePath(), open);
    QVERIFY(document()->isModified());

    // The neighbour that took its place is where the steps go on from.
    CDialog::setExecAnswer(press(1));
    click(button("Предыдущее фото"));
    // The folder now holds a and c, and c has taken the place of b, so the previous picture is a.
    QTRY_COMPARE(document()->filePath(), folder.filePath("a.png"));
}

void TestMainFooter::infoButtonShowsTheFile()
{
    f->open("photo.png");
    QString shown;
    // The handler notes the class of the dialog and gives 0 as its answer. It refers to a local
    // string, so it must not outlive this test; cleanup removes it.
    CDialog::setExecAnswer([&](CDialog *dialog) {
        shown = QString::fromLatin1(dialog->metaObject()->className());
        return 0;
    });
    click(button("Свойства файла"));
    QTRY_COMPARE(shown, QString("FileInfoDialog"));
}

// A program-made picture has no file to show or step from. Saving it gives the document one, so
// the label takes the new name and the file buttons come on without reopening anything.
void TestMainFooter::saveAsNamesTheNewFile()
{
    f->open("New_image_2.png", true);
    QVERIFY(!button("Свойства файла")->isEnabled());
    const QString target = f->dir.filePath("saved/kept.png");
    QVERIFY(app()->saveTo(target, "png", 100));
    QVERIFY(QFile::exists(target));
    QCOMPARE(nameLabel()->text(), QString("kept"));
    QCOMPARE(nameLabel()->toolTip(), QDir::toNativeSeparators(target));
    QVERIFY(button("Свойства файла")->isEnabled());
    QVERIFY(button("Библиотека")->isEnabled());
}

void TestMainFooter::longNameElided()
{
    // With its extension the name has 204 characters, far too long for the bar but below the 255
    // that common file systems allow.
    const QString name = QString(200, QLatin1Char('n')) + QStringLiteral(".png");
    f->open(name);
    CWidgetText *label = nameLabel();
    // The label keeps the full name as its text; shortening affects only what is painted, and the
    // tool tip gives the whole path.
    QCOMPARE(label->text(), QString(200, QLatin1Char('n')));
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(f->picture(name)));
    // The bar keeps its zoom row in view.
    QVERIFY(label->width() < footer->width() / 2);
    QVERIFY(button("Вернуть исходный размер")->geometry().right() <= footer->width());
}

EDITOR_APP_TEST_MAIN(TestMainFooter)

#include "tst_mainfooter.moc"
