/*
 * Sends drag and drop events carrying local file URLs to a document view and checks what becomes
 * of them. The source files, some real pictures and some not, are written once into a temporary
 * folder that the tests share. Each row of the drop table goes through dragAndDrop, after which
 * the tool, the undo history, the selected object and the message boxes are compared with the row.
 * A second test expects the view to refuse a drag while a modal window is open.
 */
#include "app/application.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cdialogmessage.h"

#include "documentfixture.h"

#include <QDialog>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

namespace {

struct DragResult
{
    bool accepted = false;
};

// Drags the files over the middle of the picture and, when the drag is
// accepted, drops them.
DragResult dragAndDrop(DocumentFixture &f, const QStringList &paths)
{
    // The events keep only a pointer to this object, so it has to live until the last of them has
    // been sent.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);

    QWidget *viewport = f.view.viewport();
    const QPoint pos = f.view.mapFromScene(f.scene()->rootItem()->sceneBoundingRect().center());
    // Qt delivers move and drop events to a widget that has taken the enter event, so the order
    // enter, move, drop must stay.
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);

    DragResult result;
    // As in a real drag, the answer to the last move decides whether a drop follows at all.
    result.accepted = move.isAccepted();
    if (result.accepted) {
        QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
    return result;
}

} // namespace

class TestRootItemDrop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void drop_data();
    void drop();
    void refusedWhileAModalWindowIsOpen();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // The folder and its files are deleted with the test object, at the end of main.
    QTemporaryDir m_dir;
};

void TestRootItemDrop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QStringList colours{"red", "green", "blue"};
    for (int i = 0; i < colours.size(); ++i) {
        // Widths are 30, 40 and 50 pixels and file names count from 1, so i = 0 gives a red 30 x
        // 20 picture in 1.png.
        QImage image(30 + i * 10, 20, QImage::Format_RGB32);
        image.fill(QColor(colours.at(i)));
        QVERIFY(image.save(file(QStringLiteral("%1.png").arg(i + 1))));
    }
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // QFile::copy does not create folders, so the mkdir above has to come first.
    QVERIFY(QFile::copy(file("2.png"), file("folder/inside.png")));
    QFile text(file("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // A picture suffix with text inside: expected to pass the drag check that notes.txt fails, and
    // to be found out only on loading.
    QFile lying(file("lying.png"));
    QVERIFY(lying.open(QIODevice::WriteOnly));
    lying.write("not a picture either");
}

void TestRootItemDrop::drop_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("added"); // the source of the one new object, or none
    QTest::addColumn<int>("errors");

    // One drop adds one object: of three pictures only the first in the list is expected.
    QTest::newRow("three pictures") << QStringList{"1.png", "2.png", "3.png"} << true << "1.png" << 0;
    QTest::newRow("a folder") << QStringList{"folder"} << true << "folder/inside.png" << 0;
    QTest::newRow("text first") << QStringList{"notes.txt", "3.png"} << true << "3.png" << 0;
    QTest::newRow("no picture") << QStringList{"notes.txt"} << false << QString() << 0;
    QTest::newRow("unreadable picture") << QStringList{"lying.png"} << true << QString() << 1;
}

void TestRootItemDrop::drop()
{
    QFETCH(QStringList, files);
    QFETCH(bool, accepted);
    QFETCH(QString, added);
    QFETCH(int, errors);

    QStringList boxes;
    // Answers dialogs in place of a user, so that an error box cannot block the test. A dialog of
    // another class is recorded as an empty string and still counts as an error.
    CDialog::setExecAnswer([&boxes](CDialog *dialog) {
        auto *box = qobject_cast<CDialogMessage *>(dialog);
        boxes.append(box ? box->messageLabel()->text() : QString());
        return 0;
    });

    DocumentFixture f;
    f.document.setTool(Enums::Tool::Select);
    QStringList paths;
    for (const QString &name : qAsConst(files))
        paths.append(file(name));
    const DragResult result = dragAndDrop(f, paths);
    // The answer refers to the local boxes list, so it is removed before the first QCOMPARE, which
    // leaves the function when it fails.
    CDialog::setExecAnswer(nullptr);

    QCOMPARE(result.accepted, accepted);
    QCOMPARE(boxes.size(), errors);
    // An accepted drop switches the tool even if the picture turns out to be unreadable and
    // nothing is added.
    QCOMPARE(f.document.tool(), accepted ? Enums::Tool::AddImage : Enums::Tool::Select);
    const QUndoStack *history = f.document.commandManager()->mainStack();
    QCOMPARE(history->count(), added.isEmpty() ? 0 : 1);
    if (!added.isEmpty()) {
        GraphicsObject *object = f.document.selectedObject();
        QVERIFY(object);
        QCOMPARE(object->value(QLatin1String("SourcePath")).toString(), file(added));
    }
}

void TestRootItemDrop::refusedWhileAModalWindowIsOpen()
{
    DocumentFixture f;
    QDialog modal;
    modal.setModal(true);
    modal.show();
    // Runs the event loop until the window counts as modal; dragging earlier could test the
    // ordinary case.
    QTRY_VERIFY(QApplication::activeModalWidget());
    QVERIFY(!dragAndDrop(f, {file("1.png")}).accepted);
    modal.close();
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 0);
}

// The editor's application: an unreadable drop is reported by its prompts.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestRootItemDrop"));
    TestRootItemDrop test;
    // qExec returns the number of failed tests, so any failure gives a nonzero exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_rootitemdrop.moc"
