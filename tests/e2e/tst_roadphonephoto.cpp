// A phone's HEIC photo given to the program on its command line, as a user
// meets it: the gallery lists it and shows it upright, "Редактировать" opens
// it in the editor, a turn on the rotate panel edits it, and the tool bar's
// save asks for a new file at once, since a save over the HEIC would lose
// its metadata; the photo on disk stays as it was.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dialogs/save/savedialog.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/sidebar.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/widgets/shrinkablebutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/clinedit.h"

#include "../src/pages/gallery/formatpictures.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTransform>

#include <memory>

namespace {

using namespace Road;

// Stored on its side as the phone's sensor saw it; shown a quarter turn right.
const QSize stored(400, 300);

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage upright()
{
    return FormatPictures::quarters(stored).transformed(QTransform().rotate(90));
}

} // namespace

class RoadPhonePhoto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void givenOnTheCommandLine();
    void editedInTheEditor();
    void savedAsANewFile();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    LibraryPage *library() const { return m_program->window->libraryPage(); }
    QImage rootImage() const { return document()->rootObject()->valueAs<QImage>(QLatin1String("Image")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
    QByteArray m_photo;
};

void RoadPhonePhoto::initTestCase()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/road-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // Turned in its container and in its EXIF block, as phones write it.
    QVERIFY(FormatPictures::writeHeif(file("IMG_0042.HEIC"), FormatPictures::quarters(stored), 6, 6));
    m_photo = readAll(file("IMG_0042.HEIC"));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page && library());
    QVERIFY(showProgram(m_program->window));
}

void RoadPhonePhoto::cleanup()
{
    CDialog::setExecAnswer(nullptr);
}

void RoadPhonePhoto::givenOnTheCommandLine()
{
    // What the start-up does with the program's arguments.
    const QString handed = firstImageArgument({QStringLiteral("vorlin-photo-editor"), file("IMG_0042.HEIC")});
    QCOMPARE(handed, file("IMG_0042.HEIC"));
    emit app()->openGallery(handed);
    QTRY_VERIFY(library()->isVisible());
    QTRY_VERIFY(library()->isViewerOpen());
    // At the screen's height, upright.
    QTRY_COMPARE_WITH_TIMEOUT(library()->viewer()->currentImage().height(), 1080, 10000);
    const QImage shown = library()->viewer()->currentImage();
    QCOMPARE(shown.width() * 400, shown.height() * 300);
    QVERIFY(FormatPictures::sameColours(FormatPictures::quarterColours(shown),
                                        FormatPictures::quarterColours(upright())));
    QVERIFY(texts(library()->viewerBar()).contains(QStringLiteral("300x400")));

    QAbstractItemModel *cells = library()->grid()->listView()->model();
    QTRY_COMPARE(cells->rowCount(), 1);
    QCOMPARE(QDir::cleanPath(cells->index(0, 0).data().toString()), QDir::cleanPath(file("IMG_0042.HEIC")));
    QVERIFY(screenshot(m_program->window, "roadphonephoto-viewer.png"));
}

void RoadPhonePhoto::editedInTheEditor()
{
    CButton *edit = library()->viewerBar()->button(ViewImageBar::Edit);
    QTRY_VERIFY(edit->isEnabled());
    WidgetTest::click(edit);
    QTRY_VERIFY(m_program->page->isVisible());
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(file("IMG_0042.HEIC")));
    QCOMPARE(rootImage().size(), stored.transposed());
    QVERIFY(FormatPictures::sameColours(FormatPictures::quarterColours(rootImage()),
                                        FormatPictures::quarterColours(upright())));
    QVERIFY(!document()->isModified());

    // Turn left on the rotate panel, applied at once.
    QVERIFY(pickTool(m_program->page, HotKey::KI_Rotate, Enums::Tool::Flip));
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Flip));
    QTRY_VERIFY(panel->isVisible());
    const QList<CButton *> buttons = panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 5);
    WidgetTest::click(buttons.at(0));
    QTRY_COMPARE(rootImage().size(), stored);
    QVERIFY(document()->isModified());
    QVERIFY(screenshot(m_program->window, "roadphonephoto-edited.png"));
}

void RoadPhonePhoto::savedAsANewFile()
{
    CButton *save = nullptr;
    for (ShrinkableButton *button : m_program->page->findChild<MainToolBar *>()->findChildren<ShrinkableButton *>()) {
        if (button->text() == QStringLiteral("Сохранить") || button->toolTip() == QStringLiteral("Сохранить"))
            save = button;
    }
    QVERIFY(save);
    QTRY_VERIFY(save->isEnabled());

    // The dialog offers the photo's own folder and name; the user takes JPEG.
    QStringList shown;
    QString offeredFolder;
    QString offeredName;
    CDialog::setExecAnswer([&](CDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        auto *saveDialog = qobject_cast<SaveDialog *>(dialog);
        if (!saveDialog)
            return 0;
        QTimer::singleShot(0, saveDialog, [&, saveDialog] {
            offeredFolder = saveDialog->folder();
            offeredName = saveDialog->nameEdit()->text();
            saveDialog->formatCombo()->setCurrentData(QByteArray("JPEG"));
            QVERIFY(Road::screenshot(saveDialog, "roadphonephoto-savedialog.png"));
            saveDialog->done(2);
            if (saveDialog->isVisible())
                saveDialog->done(1);
        });
        return -1;
    });
    backToTheWindow(m_program->window);
    WidgetTest::click(save);
    QTRY_COMPARE(shown, QStringList{"SaveDialog"});
    QTRY_VERIFY(!document()->isModified());
    QCOMPARE(QDir::cleanPath(offeredFolder), QDir::cleanPath(m_dir->path()));
    QCOMPARE(offeredName, QStringLiteral("IMG_0042"));

    const QString saved = file("IMG_0042.jpg");
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(saved));
    const QImage written(saved);
    QCOMPARE(written.size(), stored);
    QVERIFY(FormatPictures::sameColours(FormatPictures::quarterColours(written),
                                        FormatPictures::quarterColours(FormatPictures::quarters(stored))));
    QCOMPARE(readAll(file("IMG_0042.HEIC")), m_photo);
    QVERIFY(screenshot(m_program->window, "roadphonephoto-saved.png"));
}

ROAD_TEST_MAIN(RoadPhonePhoto)

#include "tst_roadphonephoto.moc"
