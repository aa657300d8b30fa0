// Saving a camera's photo into its own file, as a user does: turned on the
// rotate panel, Ctrl+S, the overwrite question answered by a click. On a
// nearly full disk the error shows, the photo on disk stays whole and the
// edit stays unsaved; with room again the same keys save it, and the
// camera's tags stay in the file. The disk is nearly full for a child
// process only: the road to that save runs again there (ChildRun).

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/sidebar.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/widgets/shrinkablebutton.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

#include "../src/childrun.h"
#include "../src/filesizelimit.h"
#include "../src/pages/gallery/taggedjpeg.h"
#include "../src/pages/gallery/testpictures.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

using namespace Road;

// What a nearly full disk has left, in bytes.
const rlim_t roomLeft = 1024;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage readUpright(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

// Answers the message boxes as they show, each by a click on the next of the
// named buttons, and keeps what each box said.
class BoxAnswers
{
public:
    explicit BoxAnswers(QStringList buttons)
        : m_buttons(std::move(buttons))
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start();
    }

    QStringList texts;
    QList<QPixmap> pictures;

private:
    void answer()
    {
        if (m_buttons.isEmpty())
            return;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<CDialogMessage *>(widget);
            if (!box || box == m_answered || !box->isVisible() || !box->windowHandle()
                || !box->windowHandle()->isExposed())
                continue;
            CButton *button = buttonNamed(box, m_buttons.first());
            if (!button || !button->isVisible() || !button->isEnabled())
                continue;
            m_answered = box;
            texts << box->messageLabel()->text();
            // Kept in memory: a full disk would refuse the file.
            pictures << box->grab();
            m_buttons.removeFirst();
            WidgetTest::click(button);
            return;
        }
    }

    QStringList m_buttons;
    QPointer<CDialogMessage> m_answered;
    QTimer m_poll;
};

} // namespace

class RoadSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void photoTurnedOnTheRotatePanel();
    void saveOnAFullDiskKeepsThePhoto();
    void saveWithRoomKeepsTheCameraTags();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QImage rootImage() const { return document()->rootObject()->valueAs<QImage>(QLatin1String("Image")); }
    CButton *saveButton() const;
    // Ctrl+S on the editor page, the boxes that follow answered by clicks,
    // with room on the disk for room bytes (0: as much as there is). The
    // boxes' texts, their pictures saved by the step's name.
    QStringList pressCtrlS(const QStringList &answers, const QString &step, rlim_t room = 0);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
    QByteArray m_photo;
};

CButton *RoadSave::saveButton() const
{
    // The tool bar's own button, not the item of its file menu.
    for (ShrinkableButton *button : m_program->page->findChild<MainToolBar *>()->findChildren<ShrinkableButton *>()) {
        if (button->text() == QStringLiteral("Сохранить") || button->toolTip() == QStringLiteral("Сохранить"))
            return button;
    }
    return nullptr;
}

QStringList RoadSave::pressCtrlS(const QStringList &answers, const QString &step, rlim_t room)
{
    BoxAnswers boxes(answers);
    backToTheWindow(m_program->window);
    {
        std::unique_ptr<FileSizeLimit> nearlyFull(room ? new FileSizeLimit(room) : nullptr);
        if (nearlyFull && !nearlyFull->isActive())
            return {};
        QTest::keyClick(m_program->page, Qt::Key_S, Qt::ControlModifier);
    }
    for (int i = 0; i < boxes.pictures.size(); ++i)
        boxes.pictures.at(i).save(QStringLiteral(SCREENSHOT_DIR "/roadsave-%1-%2.png").arg(step).arg(i + 1));
    return boxes.texts;
}

void RoadSave::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // As a camera held upright stores it: on its side, with orientation 6.
    TaggedJpeg::Metadata tags = TaggedJpeg::cameraTags();
    tags.orientation = 6;
    QVERIFY(TaggedJpeg::write(file("camera.jpg"), TestPictures::halves(QSize(240, 160)), tags));
    m_photo = readAll(file("camera.jpg"));
    // All of a save of it waits in QFileDevice's buffer of 16 KB, so that
    // only the buffer's last flush meets the full disk.
    QVERIFY2(m_photo.size() < 16384, qPrintable(QString::number(m_photo.size())));

    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
}

void RoadSave::photoTurnedOnTheRotatePanel()
{
    openPictureByKey(m_program->page, m_program->window, file("camera.jpg"));
    // Shown upright: the left half of the stored pixels on top.
    QCOMPARE(rootImage().size(), QSize(160, 240));
    QVERIFY(!document()->isModified());

    QVERIFY(pickTool(m_program->page, HotKey::KI_Rotate, Enums::Tool::Flip));
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Flip));
    QTRY_VERIFY(panel->isVisible());
    // Turn left, turn right, mirror across, mirror down, apply.
    const QList<CButton *> buttons = panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 5);
    WidgetTest::click(buttons.at(1));
    QTRY_COMPARE(rootImage().size(), QSize(240, 160));
    QVERIFY(document()->isModified());
    QTRY_VERIFY(saveButton() && saveButton()->isEnabled());
}

void RoadSave::saveOnAFullDiskKeepsThePhoto()
{
    if (!ChildRun::inChild()) {
        // The child walks the same road, this save included, and saves with room after it.
        QByteArray output;
        const QStringList road {QStringLiteral("photoTurnedOnTheRotatePanel"), ChildRun::currentFunction(),
                                QStringLiteral("saveWithRoomKeepsTheCameraTags")};
        QVERIFY2(ChildRun::passes(road, ChildRun::environment(), &output), output.constData());
        return;
    }
    // Room for 1 KB, less than the photo takes saved (checked below).
    const QStringList shown =
        pressCtrlS({QStringLiteral("Да, перезаписать"), QStringLiteral("OK")}, QStringLiteral("full-disk"), roomLeft);
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(0).contains(QStringLiteral("Перезаписать существующий файл?")), qPrintable(shown.at(0)));
    QVERIFY2(shown.at(1).contains(QStringLiteral("Не удалось сохранить файл:")), qPrintable(shown.at(1)));
    // With the reason the system gave.
    QVERIFY2(!shown.at(1).contains(QFile().errorString()), qPrintable(shown.at(1)));

    QCOMPARE(readAll(file("camera.jpg")), m_photo);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"camera.jpg"});
    QVERIFY(document()->isModified());
    QCOMPARE(rootImage().size(), QSize(240, 160));
    QVERIFY(saveButton()->isEnabled());
    QVERIFY(screenshot(m_program->window, "roadsave-full-disk-window.png"));
}

void RoadSave::saveWithRoomKeepsTheCameraTags()
{
    const QStringList shown = pressCtrlS({QStringLiteral("Да, перезаписать")}, QStringLiteral("room"));
    QCOMPARE(shown.size(), 1);
    QTRY_VERIFY(!document()->isModified());
    QTRY_VERIFY(!saveButton()->isEnabled());

    // Turned right once more: the red half, on top as shown, is now on the right.
    const qint64 size = QFileInfo(file("camera.jpg")).size();
    QVERIFY2(size > qint64(roomLeft) && size < 16384, qPrintable(QString::number(size)));
    const QImage saved = readUpright(file("camera.jpg"));
    QCOMPARE(saved.size(), QSize(240, 160));
    QVERIFY(TestPictures::isRed(saved.pixelColor(saved.width() * 3 / 4, saved.height() / 2)));
    QVERIFY(TestPictures::isBlue(saved.pixelColor(saved.width() / 4, saved.height() / 2)));
    TaggedJpeg::Metadata expected = TaggedJpeg::cameraTags();
    expected.orientation = 1;
    QCOMPARE(TaggedJpeg::read(file("camera.jpg")), expected);
    QVERIFY(screenshot(m_program->window, "roadsave-room-window.png"));
}

ROAD_TEST_MAIN(RoadSave)

#include "tst_roadsave.moc"
