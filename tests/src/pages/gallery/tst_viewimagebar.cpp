// The viewer bar's name and size of the picture on screen, in the gallery page
// as the user steps through a folder and turns its pictures.

#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include "../../widgettest.h"
#include "applicationtestmain.h"
#include "testpictures.h"

#include <QTemporaryDir>

// init builds a new folder and page for each test function and data row, so a picture turned in
// one case is fresh again in the next.
class TestViewImageBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sizeAsThePictureStands();
    void sizeFollowsATurn_data();
    void sizeFollowsATurn();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    ViewImageBar *bar() const { return m_page->viewerBar(); }
    QString sizeText() const { return bar()->sizeLabel()->text(); }

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<LibraryPage> m_page;
};

void TestViewImageBar::init()
{
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/folder-XXXXXX")));
    QVERIFY(TestPictures::write(file("landscape.jpg"), QSize(640, 480)));
    // Stored lying down, shown standing up.
    QVERIFY(TestPictures::writeOrientedJpeg(file("portrait.jpg"), TestPictures::halves(QSize(1200, 800)), 6));
    m_page.reset(new LibraryPage);
    m_page->retranslate();
    m_page->resize(1280, 800);
    QVERIFY(WidgetTest::showAndActivate(m_page.data()));
}

// The page goes before the folder, so no page is left showing a file when the folder and its
// pictures are deleted.
void TestViewImageBar::cleanup()
{
    m_page.reset();
    m_dir.reset();
}

void TestViewImageBar::sizeAsThePictureStands()
{
    m_page->showFile(file("portrait.jpg"));
    QCOMPARE(bar()->titleLabel()->text(), QString("portrait"));
    // The file holds 1200x800 with orientation 6, a quarter turn, so the bar has to give the sides
    // swapped.
    QCOMPARE(sizeText(), QString("800x1200"));

    // Reached by the steps too.
    m_page->showFile(file("landscape.jpg"));
    QCOMPARE(sizeText(), QString("640x480"));
    WidgetTest::click(bar()->button(ViewImageBar::Next));
    // Only the title is waited for. The size is compared right after it, so the bar must change
    // both in the same step.
    QTRY_COMPARE(bar()->titleLabel()->text(), QString("portrait"));
    QCOMPARE(sizeText(), QString("800x1200"));
}

void TestViewImageBar::sizeFollowsATurn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("turn");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("plain, right") << "landscape.jpg" << int(ViewImageBar::RotateRight) << "640x480" << "480x640";
    // A quarter turn either way swaps the sides as shown, not as stored: portrait.jpg is stored as
    // 1200x800, reads 800x1200, and becomes 1200x800.
    QTest::newRow("oriented, left") << "portrait.jpg" << int(ViewImageBar::RotateLeft) << "800x1200" << "1200x800";
}

void TestViewImageBar::sizeFollowsATurn()
{
    QFETCH(QString, name);
    QFETCH(int, turn);
    QFETCH(QString, before);
    QFETCH(QString, after);
    m_page->showFile(file(name));
    QCOMPARE(sizeText(), before);
    // The column holds a plain int, so it is cast back to the button's enum here.
    CButton *button = bar()->button(ViewImageBar::ButtonId(turn));
    QVERIFY(button->isEnabled());
    WidgetTest::click(button);
    // The turn may end after the click has returned, so the text is polled.
    QTRY_COMPARE(sizeText(), after);
}

EDITOR_APPLICATION_TEST_MAIN(TestViewImageBar)
#include "tst_viewimagebar.moc"
