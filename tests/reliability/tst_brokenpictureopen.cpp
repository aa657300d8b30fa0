// Every broken picture of the generated folder opened as a user opens a
// file from the start page's button, then a share of them with the editor's
// open key over a picture being edited. Each gives the open error, and
// nothing else moves.

#include "brokenpictures.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/home/homepage.h"
#include "pages/home/mainhomewidget.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/coverlay.h"

#include "../src/applicationtestmain.h"
#include "../src/filedialogshown.h"
#include "../src/widgettest.h"

#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

namespace {

// Picks path in the next file dialog shown and counts the message boxes,
// keeping their texts, without showing them.
class OpenAnswers
{
public:
    OpenAnswers()
    {
        // Answers in place of a running box: the caller gets 0 at once. A dialog of another class
        // leaves its class name in boxes, which then fails the tests' check of the error text.
        CDialog::setExecAnswer([this](CDialog *dialog) {
            auto *box = qobject_cast<CDialogMessage *>(dialog);
            boxes << (box ? box->messageLabel()->text() : QString::fromLatin1(dialog->metaObject()->className()));
            return 0;
        });
        // A timer also fires inside a nested event loop, so a file dialog that blocks the click
        // which opened it is still answered.
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (dialog && dialog->isVisible() && !m_path.isEmpty()) {
                    WidgetTest::pickOrCancel(dialog, m_path);
                    // One choice serves one dialog: with the path empty, later dialogs are left
                    // alone until choose is called again.
                    m_path.clear();
                    // Counted after the pick, so a test that sees the new count knows the path was
                    // handed over.
                    ++dialogs;
                    return;
                }
            }
        });
        m_poll.start();
    }
    // The handler holds this object's address, so it must be taken back before the object goes.
    ~OpenAnswers() { CDialog::setExecAnswer(nullptr); }

    // To be called before the action that opens the dialog. It empties boxes but leaves dialogs
    // counting, so tests compare with a count taken just before the action.
    void choose(const QString &path)
    {
        m_path = path;
        boxes.clear();
    }

    int dialogs = 0;
    QStringList boxes;

private:
    QString m_path;
    QTimer m_poll;
};

} // namespace

// Qt Test runs the slots in the order declared, and the order matters: fromTheStartPage expects
// that no document has a path, while overTheEditedPicture opens one and leaves it open. Both use
// the folder and the window that initTestCase makes.
class BrokenPictureOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fromTheStartPage();
    void overTheEditedPicture();

private:
    // Back in the window: active again (no window manager gives it back
    // after the dialog), the dimming faded away, since it takes the clicks.
    void settle()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        for (COverlay *dimming : m_window->findChildren<COverlay *>())
            QTRY_VERIFY(!dimming->isVisible());
    }

    QTemporaryDir m_dir{QDir::home().filePath("open-XXXXXX")};
    QStringList m_broken;
    QPointer<MainWindow> m_window;
};

void BrokenPictureOpen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_broken = BrokenPictures::make(m_dir.filePath("broken"));
    // make returns an empty list when a file can't be written and a shorter one when it runs out
    // of seeds; either stops the test here.
    QCOMPARE(m_broken.size(), 200);
    QVERIFY(Application::instance()->init());
    m_window = qobject_cast<MainWindow *>(CSystemTools::instance()->mainWindow());
    QVERIFY(m_window);
    m_window->resize(1400, 900);
    QVERIFY(WidgetTest::showAndActivate(m_window));
}

void BrokenPictureOpen::fromTheStartPage()
{
    // value(0) gives null when there are no buttons, so the next line fails the test instead of a
    // crash.
    CButton *open = m_window->homePage()->dropArea()->buttons().value(0);
    QVERIFY(open);
    OpenAnswers answers;
    for (const QString &path : qAsConst(m_broken)) {
        answers.choose(path);
        // Taken before the click, since the dialog may be answered before click returns.
        const int dialogs = answers.dialogs;
        WidgetTest::click(open);
        QTRY_COMPARE(answers.dialogs, dialogs + 1);
        // Waited for, as the error may come only after the file dialog has been answered.
        QTRY_COMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes.first().contains(QStringLiteral("Не удалось открыть указанный файл:")),
                 qPrintable(path + ": " + answers.boxes.first()));
        // The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(m_window->pageStack()->currentWidget(), static_cast<QWidget *>(m_window->homePage()));
        QVERIFY(m_window->isVisible());
        settle();
    }
    // No picture came of them.
    QVERIFY(!Application::instance()->document() || Application::instance()->document()->filePath().isEmpty());
}

void BrokenPictureOpen::overTheEditedPicture()
{
    const QString sound = m_dir.filePath("sound.png");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(sound));
    OpenAnswers answers;
    // A picture that does open comes first, so the broken ones have an edited document to leave
    // untouched.
    answers.choose(sound);
    WidgetTest::click(m_window->homePage()->dropArea()->buttons().value(0));
    QTRY_COMPARE(answers.dialogs, 1);
    settle();
    Application *app = Application::instance();
    QTRY_VERIFY(app->document() && app->document()->filePath() == sound);
    // Becomes null if the document is deleted, so the comparison in the loop also fails when a new
    // document replaces it.
    QPointer<Document> document = app->document();
    EditorPage *page = m_window->editorPage();
    QTRY_COMPARE(m_window->pageStack()->currentWidget(), static_cast<QWidget *>(page));
    // Kept as the reference for the loop: after each failed open the root object's image must
    // still equal it.
    const QImage shown = document->rootObject()->value(QLatin1String("Image")).value<QImage>();
    QCOMPARE(shown.size(), picture.size());

    // A share of them here: each kind comes round in every few files.
    for (int i = 0; i < m_broken.size(); i += 9) {
        // Steps of 9 take files 0, 9, 18 and so on to 198, which is 23 of the 200.
        const QString &path = m_broken.at(i);
        answers.choose(path);
        const int dialogs = answers.dialogs;
        // Needed before the key: the last round's file dialog took the activation, and nothing at
        // the loop's end gives it back.
        settle();
        QTest::keyClick(page, Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(answers.dialogs, dialogs + 1);
        QTRY_COMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes.first().contains(QStringLiteral("Не удалось открыть указанный файл:")), qPrintable(path));
        QCOMPARE(app->document(), document.data());
        QCOMPARE(document->filePath(), sound);
        QVERIFY(!document->isModified());
        // QImage compares contents, so another picture of the same size would fail here too.
        QCOMPARE(document->rootObject()->value(QLatin1String("Image")).value<QImage>(), shown);
        QCOMPARE(m_window->pageStack()->currentWidget(), static_cast<QWidget *>(page));
    }
}

EDITOR_APPLICATION_TEST_MAIN_WHEN(BrokenPictureOpen, true)

#include "tst_brokenpictureopen.moc"
