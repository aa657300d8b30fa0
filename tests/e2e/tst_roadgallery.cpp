// The road from the editor to the gallery and back, as a user walks it: the
// footer names the open picture, a saved copy shows in the folder grid, the
// viewer turns it on disk and sends it to the trash, and the editor comes
// back with the original.

#include "app/application.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "dialogs/fileinfodialog.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cwindow.h"

#include "../src/widgettest.h"

#include <QDir>
#include <QImageReader>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

Application *app()
{
    return Application::instance();
}

// The program's window with its editor and gallery pages: the application's
// main window when it makes one, else a plain window that switches the two
// pages as the main window does.
struct ProgramWindow
{
    ProgramWindow()
    {
        if (CWindow *main = CSystemTools::instance()->mainWindow()) {
            window = main;
            editor = main->findChild<EditorPage *>();
            library = main->findChild<LibraryPage *>();
            return;
        }
        plain.reset(new QWidget);
        auto *layout = new QVBoxLayout(plain.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *pages = new QStackedWidget;
        layout->addWidget(pages);
        editor = new EditorPage;
        library = new LibraryPage;
        pages->addWidget(editor);
        pages->addWidget(library);
        editor->retranslate();
        library->retranslate();
        QObject::connect(app(), &Application::fileChanged, editor, [this, pages] {
            editor->setDocument(app()->document());
            pages->setCurrentWidget(editor);
        });
        QObject::connect(editor, &EditorPage::libraryChanged, library, [this, pages] {
            library->openDirectory(QFileInfo(app()->document()->filePath()).absolutePath());
            pages->setCurrentWidget(library);
        });
        QObject::connect(editor, &EditorPage::fileChanged, app(), [](const QString &path) { app()->openFile(path); });
        QObject::connect(library, &LibraryPage::finished, pages, [this, pages](const QString &path) {
            if (path.isEmpty())
                pages->setCurrentWidget(editor);
            else
                app()->openFile(path);
        });
        window = plain.get();
    }

    std::unique_ptr<QWidget> plain;
    QPointer<QWidget> window;
    QPointer<EditorPage> editor;
    QPointer<LibraryPage> library;
};

QImage picture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(60, 120, 190));
    // A warm top, so that a turn is visible.
    for (int y = 0; y < size.height() / 4; ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(240, 170, 80));
    }
    return image;
}

QStringList texts(QWidget *widget)
{
    QStringList all;
    for (CWidgetText *label : widget->findChildren<CWidgetText *>())
        all << label->text();
    return all;
}

CButton *buttonWithToolTip(QWidget *widget, const QString &toolTip)
{
    for (CButton *button : widget->findChildren<CButton *>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

// Its parent is the main window when there is one.
FileInfoDialog *shownFileInfo()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<FileInfoDialog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class RoadGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void footerNamesThePicture();
    void savedCopyInTheGallery();
    void viewerTurnsTheCopyAndTrashesIt();
    void backToTheEditor();
    void fileInformationFromTheFooter();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }

    // The trash is the desktop's, under the test's own home.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadGallery::initTestCase()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/road-XXXXXX")));
    QVERIFY(m_dir->isValid());
    QVERIFY(picture(QSize(1200, 800)).save(file("sunset.png")));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->editor && m_program->library);
    m_program->window->resize(1600, 900);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));

    app()->openFile(file("sunset.png"));
    QVERIFY(app()->document());
    QTRY_VERIFY(m_program->editor->isVisible());
}

void RoadGallery::cleanup()
{
    CDialog::setExecAnswer(nullptr);
}

void RoadGallery::footerNamesThePicture()
{
    auto *footer = m_program->editor->findChild<MainFooter *>();
    QVERIFY(footer->isVisible());
    QVERIFY(texts(footer).contains("sunset"));
    QVERIFY(texts(footer).contains("1200x800"));
}

void RoadGallery::savedCopyInTheGallery()
{
    // What the save dialog hands on.
    QVERIFY(app()->saveTo(file("sunset copy.jpg"), "jpg", 95));
    auto *footer = m_program->editor->findChild<MainFooter *>();
    QVERIFY(texts(footer).contains("sunset copy"));

    WidgetTest::click(buttonWithToolTip(footer, "Библиотека"));
    QTRY_VERIFY(m_program->library->isVisible());
    QVERIFY(!m_program->editor->isVisible());
    QAbstractItemModel *cells = m_program->library->grid()->listView()->model();
    QTRY_COMPARE(cells->rowCount(), 2);
    QStringList listed;
    for (int row = 0; row < cells->rowCount(); ++row)
        listed << QDir::cleanPath(cells->index(row, 0).data().toString());
    QVERIFY(listed.contains(QDir::cleanPath(file("sunset copy.jpg"))));
}

void RoadGallery::viewerTurnsTheCopyAndTrashesIt()
{
    ListView *view = m_program->library->grid()->listView();
    QAbstractItemModel *cells = view->model();
    QModelIndex copy;
    for (int row = 0; row < cells->rowCount(); ++row) {
        if (cells->index(row, 0).data().toString().endsWith("sunset copy.jpg"))
            copy = cells->index(row, 0);
    }
    QVERIFY(copy.isValid());
    const QPoint cell = view->visualRect(copy).center();
    // Two quick presses: the window system makes the second a double click.
    WidgetTest::click(view->viewport(), cell);
    WidgetTest::press(view->viewport(), cell);
    WidgetTest::release(view->viewport(), cell);
    QTRY_VERIFY(m_program->library->isViewerOpen());
    ViewImageBar *bar = m_program->library->viewerBar();
    QTRY_VERIFY(bar->isVisible());
    QTRY_VERIFY(texts(bar).contains("sunset copy.jpg") || texts(bar).contains("sunset copy"));

    QTRY_VERIFY_WITH_TIMEOUT(!m_program->library->viewer()->currentImage().isNull(), 10000);
    // A right turn is written into the file.
    QTRY_VERIFY(bar->button(ViewImageBar::RotateRight)->isEnabled());
    WidgetTest::click(bar->button(ViewImageBar::RotateRight));
    QTRY_COMPARE_WITH_TIMEOUT(QImageReader(file("sunset copy.jpg")).size(), QSize(800, 1200), 10000);

    // Delete, confirmed: the file is in the desktop's trash.
    CDialog::setExecAnswer([](CDialog *) { return 2; });
    WidgetTest::click(bar->button(ViewImageBar::Delete));
    QTRY_VERIFY(!QFile::exists(file("sunset copy.jpg")));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    QVERIFY(!QDir(trash).entryList({"sunset copy*.jpg"}).isEmpty());
    QTRY_COMPARE(cells->rowCount(), 1);
}

void RoadGallery::backToTheEditor()
{
    // The viewer went on to the folder's other picture; editing it returns.
    ViewImageBar *bar = m_program->library->viewerBar();
    QTRY_VERIFY(m_program->library->isViewerOpen());
    QTRY_VERIFY(bar->button(ViewImageBar::Edit)->isEnabled());
    WidgetTest::click(bar->button(ViewImageBar::Edit));
    QTRY_VERIFY(m_program->editor->isVisible());
    QCOMPARE(QDir::cleanPath(app()->document()->filePath()), QDir::cleanPath(file("sunset.png")));
    auto *footer = m_program->editor->findChild<MainFooter *>();
    QVERIFY(texts(footer).contains("sunset"));
    QVERIFY(texts(footer).contains("1200x800"));

    QTest::qWait(200);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/roadgallery-editor.png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(m_program->window->grab().save(path));
}

void RoadGallery::fileInformationFromTheFooter()
{
    auto *footer = m_program->editor->findChild<MainFooter *>();
    QString shownText;
    bool shown = false;
    // Polled from inside the dialog's own event loop.
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, [&] {
        FileInfoDialog *dialog = shownFileInfo();
        if (!dialog)
            return;
        poll.stop();
        shown = true;
        QTest::qWait(300);
        shownText = texts(dialog).join('|');
        dialog->grab().save(QStringLiteral(SCREENSHOT_DIR "/roadgallery-fileinfo.png"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Ends the run should the key not close it; the checks below tell.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(9); });
    });
    poll.start();
    WidgetTest::click(buttonWithToolTip(footer, "Свойства файла"));
    QTRY_VERIFY(shown);
    QTRY_VERIFY(!shownFileInfo());
    QVERIFY2(shownText.contains("sunset.png"), qPrintable(shownText));
    QVERIFY(shownText.contains("1200 x 800 px"));
    QVERIFY(shownText.contains("PNG"));
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("RoadGallery"));
    registerStreamOperators();
    app.setSettings(new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                         QSettings::IniFormat, &app));
    RoadGallery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_roadgallery.moc"
