// A photo of a long name and a folder beside it, as a user meets them: Delete
// in the Ctrl+O dialog on the folder asks nothing and deletes nothing, the
// photo opens, is turned and saved into its own file, is turned again in the
// gallery's viewer and goes to the desktop's trash there; a photo whose name
// the trash holds already goes there too by the grid's Delete key.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/sidebar.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "toolpanels/abstracttool.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

#include "../src/filedialogshown.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace {

using namespace Road;

// 250 bytes: longer than a trash's info file or a temporary file beside it
// can take.
const QString longName = QString::fromUtf8("ф").repeated(123) + QStringLiteral(".jpg");
// 242 bytes: the trash takes it as it is, but not once more beside it.
const QString takenName = QString::fromUtf8("ж").repeated(119) + QStringLiteral(".jpg");

QImage picture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(60, 120, 190));
    for (int y = 0; y < size.height() / 4; ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(240, 170, 80));
    }
    return image;
}

// Answers the program's boxes as they show, each by a click on the next of
// the named buttons, and keeps what each box said.
class BoxAnswers
{
public:
    explicit BoxAnswers(QStringList buttons) : m_buttons(std::move(buttons))
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start();
    }

    QStringList texts;

private:
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<CDialogMessage *>(widget);
            if (m_buttons.isEmpty() || !box || box == m_answered || !box->isVisible() || !box->windowHandle()
                || !box->windowHandle()->isExposed())
                continue;
            CButton *button = buttonNamed(box, m_buttons.first());
            if (!button || !button->isVisible() || !button->isEnabled())
                continue;
            m_answered = box;
            texts << box->messageLabel()->text();
            m_buttons.removeFirst();
            WidgetTest::click(button);
            return;
        }
    }

    QStringList m_buttons;
    QPointer<CDialogMessage> m_answered;
    QTimer m_poll;
};

// The original path that the trash's info file for a name in files/ gives.
QString trashedFrom(const QString &trash, const QString &name)
{
    QFile info(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = info.readAll().split('\n').value(1);
    return line.startsWith("Path=") ? QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5))) : QString();
}

} // namespace

class RoadFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deleteInTheOpenDialogKeepsTheFolder();
    void longNameSavesIntoItsFile();
    void galleryTurnsAndTrashesTheLongName();
    void deleteKeyTrashesANameTakenInTheTrash();
    void cleanup();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    LibraryPage *library() const { return m_program->window->libraryPage(); }
    QSize sizeOnDisk() const { return QImageReader(file(longName)).size(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadFiles::initTestCase()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/road-XXXXXX")));
    QVERIFY(m_dir->isValid());
    QVERIFY(picture(QSize(1200, 800)).save(file(longName), "jpg", 95));
    QVERIFY(QDir().mkpath(file(QStringLiteral("Отпуск"))));
    QVERIFY(picture(QSize(300, 200)).save(file(QStringLiteral("Отпуск/море.jpg"))));
    QVERIFY(picture(QSize(300, 200)).save(file(takenName)));
    // A picture of that name deleted before.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    QVERIFY(QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"));
    QVERIFY(picture(QSize(30, 20)).save(trash + "/files/" + takenName, "jpg"));
    QFile info(trash + "/info/" + takenName + ".trashinfo");
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write("[Trash Info]\nPath=" + QUrl::toPercentEncoding(file(takenName), "/")
               + "\nDeletionDate=2024-05-01T10:00:00\n");
    info.close();
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page && library());
    QVERIFY(showProgram(m_program->window));
}

void RoadFiles::cleanup()
{
    CDialog::setExecAnswer(nullptr);
}

void RoadFiles::deleteInTheOpenDialogKeepsTheFolder()
{
    const QString folder = file(QStringLiteral("Отпуск"));
    bool pressed = false;
    bool asked = false;
    bool picked = false;
    WidgetTest::WhenFileDialogShown act([&](QFileDialog *dialog) {
        dialog->setDirectory(m_dir->path());
        auto *model = dialog->findChild<QFileSystemModel *>();
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        QVERIFY(model && view);
        QTRY_VERIFY(model->index(folder).isValid());
        // Keys reach the dialog's shortcuts only in its active window.
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        view->setFocus();
        view->selectionModel()->select(model->index(folder),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A question whether to delete is answered "Yes", as a hasty user would.
        QTimer::singleShot(0, dialog, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(QMessageBox::Yes)->click();
            }
        });
        QTest::keyClick(view, Qt::Key_Delete);
        pressed = true;
        pickFile(file(longName), &picked)(dialog);
    });
    backToTheWindow(m_program->window);
    QTest::keyClick(m_program->page, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(picked);
    QVERIFY(pressed);
    QVERIFY(!asked);
    QVERIFY(QFile::exists(file(QStringLiteral("Отпуск/море.jpg"))));
    QTRY_COMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(file(longName)));
    backToTheWindow(m_program->window);
}

void RoadFiles::longNameSavesIntoItsFile()
{
    QVERIFY(pickTool(m_program->page, HotKey::KI_Rotate, Enums::Tool::Flip));
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Flip));
    QTRY_VERIFY(panel->isVisible());
    const QList<CButton *> buttons = panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 5);
    WidgetTest::click(buttons.at(1));
    QTRY_VERIFY(document()->isModified());

    // An error box would be closed by "OK" and told by the texts.
    BoxAnswers boxes({QStringLiteral("Да, перезаписать"), QStringLiteral("OK")});
    backToTheWindow(m_program->window);
    QTest::keyClick(m_program->page, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!boxes.texts.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!document()->isModified() || boxes.texts.size() > 1, 10000);
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(sizeOnDisk(), QSize(800, 1200));
    // No new file left beside it.
    QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(takenName);
    QCOMPARE(left, QStringList {longName});
}

void RoadFiles::galleryTurnsAndTrashesTheLongName()
{
    auto *footer = m_program->page->findChild<MainFooter *>();
    backToTheWindow(m_program->window);
    WidgetTest::click(buttonNamed(footer, "Библиотека"));
    QTRY_VERIFY(library()->isVisible());
    ListView *view = library()->grid()->listView();
    QAbstractItemModel *cells = view->model();
    QModelIndex cell;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int row = 0; row < cells->rowCount(); ++row) {
                if (cells->index(row, 0).data().toString().endsWith(longName))
                    cell = cells->index(row, 0);
            }
            return cell.isValid();
        }(),
        10000);
    const QPoint centre = view->visualRect(cell).center();
    // Two quick presses: the window system makes the second a double click.
    WidgetTest::click(view->viewport(), centre);
    WidgetTest::press(view->viewport(), centre);
    WidgetTest::release(view->viewport(), centre);
    QTRY_VERIFY(library()->isViewerOpen());
    ViewImageBar *bar = library()->viewerBar();
    QTRY_VERIFY_WITH_TIMEOUT(!library()->viewer()->currentImage().isNull(), 10000);

    // The turn is written into the file, or a box says why not.
    BoxAnswers boxes({QStringLiteral("OK")});
    QTRY_VERIFY(bar->button(ViewImageBar::RotateRight)->isEnabled());
    WidgetTest::click(bar->button(ViewImageBar::RotateRight));
    QTRY_VERIFY_WITH_TIMEOUT(sizeOnDisk() == QSize(1200, 800) || !boxes.texts.isEmpty(), 10000);
    QCOMPARE(boxes.texts, QStringList());

    // Delete, confirmed: the photo is in the desktop's trash, under a name
    // that leaves room for its info file, which names where it was.
    CDialog::setExecAnswer([](CDialog *) { return 2; });
    WidgetTest::click(bar->button(ViewImageBar::Delete));
    QTRY_VERIFY(!QFile::exists(file(longName)));
    CDialog::setExecAnswer(nullptr);
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    QStringList from;
    for (const QString &name : QDir(trash + "/files").entryList(QDir::Files))
        from << trashedFrom(trash, name);
    QVERIFY2(from.contains(file(longName)), qPrintable(from.join('\n')));
}

void RoadFiles::deleteKeyTrashesANameTakenInTheTrash()
{
    // Back in the grid, the picture picked by a click and deleted by its key.
    QTRY_VERIFY(library()->isViewerOpen());
    WidgetTest::click(library()->viewerBar()->button(ViewImageBar::Close));
    QTRY_VERIFY(!library()->isViewerOpen());
    ListView *view = library()->grid()->listView();
    QTRY_VERIFY(view->isVisible());
    QAbstractItemModel *cells = view->model();
    QModelIndex cell;
    for (int row = 0; row < cells->rowCount(); ++row) {
        if (cells->index(row, 0).data().toString().endsWith(takenName))
            cell = cells->index(row, 0);
    }
    QVERIFY(cell.isValid());
    WidgetTest::click(view->viewport(), view->visualRect(cell).center());
    QTRY_COMPARE(view->currentIndex(), cell);
    CDialog::setExecAnswer([](CDialog *) { return 2; });
    QTest::keyClick(view, Qt::Key_Delete);
    QTRY_VERIFY(!QFile::exists(file(takenName)));
    CDialog::setExecAnswer(nullptr);
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    QStringList names;
    for (const QString &name : QDir(trash + "/files").entryList(QDir::Files)) {
        if (trashedFrom(trash, name) == file(takenName))
            names << name;
    }
    QCOMPARE(names.size(), 2);
}

ROAD_TEST_MAIN(RoadFiles)
#include "tst_roadfiles.moc"
