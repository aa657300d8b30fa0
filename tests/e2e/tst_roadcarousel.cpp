// The footer's steps through a folder with an unsaved edit, as a user takes
// them: cancelling the question keeps the picture, its edit and the place in
// the folder; answering "Нет" opens the picture the step was for.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/sidebar.h"
#include "pages/home/homepage.h"
#include "pages/home/mainhomewidget.h"
#include "toolpanels/abstracttool.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cdialogmessage.h"

#include "../src/widgettest.h"

#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace Road;

namespace {

QImage picture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QSize rootSize()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image")).size();
}

} // namespace

class RoadCarousel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pictureOpenedAndTurned();
    void nextCancelledKeepsTheEdit();
    void nextAnsweredNoOpensTheNext();
    void previousCancelledThenAnsweredNo();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    MainFooter *footer() const { return m_program->page->findChild<MainFooter *>(); }
    QString openFile() const { return QDir::cleanPath(document()->filePath()); }
    void turnRight();
    // Clicks the footer's button and answers the question that shows as the
    // user does; the question's text, empty when none showed.
    QString step(const QString &button, const std::function<void(CDialog *)> &answer);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadCarousel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Three sizes, none square, so a size tells both which picture is open and whether it is
    // turned: b.png is 600x400 as saved and 400x600 once turned. All are on disk before b.png
    // opens, to give it a neighbour on each side.
    QVERIFY(picture(QSize(500, 300), QColor(200, 60, 60)).save(file("a.png")));
    QVERIFY(picture(QSize(600, 400), QColor(60, 160, 60)).save(file("b.png")));
    QVERIFY(picture(QSize(700, 500), QColor(60, 60, 200)).save(file("c.png")));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
}

void RoadCarousel::cleanup()
{
    CDialog::setExecAnswer(nullptr);
}

void RoadCarousel::turnRight()
{
    QVERIFY(pickTool(m_program->page, HotKey::KI_Rotate, Enums::Tool::Flip));
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Flip));
    QTRY_VERIFY(panel->isVisible());
    // Turn left, turn right, mirror across, mirror down, apply.
    const QList<CButton *> buttons = panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly);
    // The buttons are picked by position, so a changed count stops the test before at(1) could
    // press another action.
    QCOMPARE(buttons.size(), 5);
    const QSize before = rootSize();
    WidgetTest::click(buttons.at(1));
    QTRY_COMPARE(rootSize(), before.transposed());
    // Leaving for the select tool without pressing apply still leaves the document modified, which
    // is what makes the footer's next step ask.
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(document()->isModified());
}

// The exec handler notes the question's text and queues the answer, the click sets it off, and the
// wait ends on a noted question or a changed file. An empty result means that the file changed
// without a question or that nothing happened in 10 seconds. After a question the new file may
// still be opening on return, so callers wait for it.
QString RoadCarousel::step(const QString &button, const std::function<void(CDialog *)> &answer)
{
    QString asked;
    CDialog::setExecAnswer([&](CDialog *dialog) {
        auto *box = qobject_cast<CDialogMessage *>(dialog);
        // Another kind of dialog gives its class name, so asked is still non-empty and a failed
        // text check shows what came up.
        asked = box ? box->messageLabel()->text() : QString::fromLatin1(dialog->metaObject()->className());
        // Runs once the handler has returned and the event loop turns. With dialog as its context,
        // the timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog, answer] {
            QTRY_VERIFY(dialog->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            answer(dialog);
            // Ends the run should the answer not close it; the checks tell.
            QTimer::singleShot(5000, dialog, [dialog] { dialog->done(0); });
        });
        // -1 is no answer: the dialog goes on to show, and the timer above closes it by user
        // input.
        return -1;
    });
    const QString before = openFile();
    WidgetTest::click(buttonNamed(footer(), button));
    // Until the question showed and was answered, or another file opened.
    const bool done = QTest::qWaitFor([&] { return !asked.isEmpty() || openFile() != before; }, 10000);
    // The handler holds asked by reference, so it must be gone before step() returns.
    CDialog::setExecAnswer(nullptr);
    backToTheWindow(m_program->window);
    return done ? asked : QString();
}

void RoadCarousel::pictureOpenedAndTurned()
{
    bool asked = false;
    WhenFileDialogShown choose(pickFile(file("b.png"), &asked));
    WidgetTest::click(m_program->window->homePage()->dropArea()->buttons().value(0));
    QTRY_VERIFY(asked);
    // The cast gives both sides one type, which the comparison macro needs.
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    backToTheWindow(m_program->window);
    QTRY_VERIFY(texts(footer()).contains("b"));

    turnRight();
    QTRY_VERIFY(texts(footer()).contains("400x600"));
}

void RoadCarousel::nextCancelledKeepsTheEdit()
{
    const QString asked = step("Следующее фото", [](CDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QVERIFY2(asked.contains("изменения ещё не сохранены"), qPrintable(asked));
    QCOMPARE(openFile(), QDir::cleanPath(file("b.png")));
    QVERIFY(document()->isModified());
    // The turned size shows that the edit itself survived, beyond the modified flag.
    QCOMPARE(rootSize(), QSize(400, 600));
    QVERIFY(texts(footer()).contains("b"));
    QVERIFY(texts(footer()).contains("400x600"));
    QVERIFY(screenshot(m_program->window, "roadcarousel-cancelled.png"));
}

void RoadCarousel::nextAnsweredNoOpensTheNext()
{
    const QString asked = step("Следующее фото", [](CDialog *dialog) { WidgetTest::click(buttonNamed(dialog, "Нет")); });
    QVERIFY(!asked.isEmpty());
    QTRY_COMPARE(openFile(), QDir::cleanPath(file("c.png")));
    QVERIFY(!document()->isModified());
    QTRY_VERIFY(texts(footer()).contains("c"));
    QVERIFY(texts(footer()).contains("700x500"));
}

void RoadCarousel::previousCancelledThenAnsweredNo()
{
    turnRight();
    QVERIFY(!step("Предыдущее фото", [](CDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }).isEmpty());
    QCOMPARE(openFile(), QDir::cleanPath(file("c.png")));
    QCOMPARE(rootSize(), QSize(500, 700));

    // The step is taken from the open picture again: to b, not past it.
    QVERIFY(!step("Предыдущее фото", [](CDialog *dialog) { WidgetTest::click(buttonNamed(dialog, "Нет")); }).isEmpty());
    // Had the cancelled step moved the place in the folder, this one would have ended at a.png.
    // b.png comes back at 600x400, as saved, so its earlier turn to 400x600 was dropped and not
    // written to disk.
    QTRY_COMPARE(openFile(), QDir::cleanPath(file("b.png")));
    QCOMPARE(rootSize(), QSize(600, 400));
    QTRY_VERIFY(texts(footer()).contains("600x400"));
    QVERIFY(screenshot(m_program->window, "roadcarousel-previous.png"));
}

ROAD_TEST_MAIN(RoadCarousel)

#include "tst_roadcarousel.moc"
