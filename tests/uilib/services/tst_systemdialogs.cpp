/*
 * Runs the blocking message boxes, text input boxes and file dialogs of CSystemTools and checks
 * what they show and return. Such a call does not come back until its window closes, so a test
 * first creates a driver, which polls with timers inside the call's own event loop, records the
 * window's state and then answers it. After the call returns, the test compares the result, the
 * output arguments and the driver's record. The tests share the style and the home folder prepared
 * in initTestCase, as well as the stored last folder, which the tests that depend on it set for
 * themselves.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QThread>
#include <QValidator>
#include <QWindow>

#include "../themedtestmain.h"
#include "uilib/icons/cicon.h"
#include "uilib/style/cpalette.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

namespace {

// Icon ids 6 to 8 get pictures of their own.
class IconTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    // Must equal the name given to setStyle in initTestCase, which is how this style gets
    // selected.
    QString styleId() const override { return QStringLiteral("Icons"); }
    QString iconPath(int id) const override
    {
        if (id == 6)
            return QStringLiteral(":/uilib/titlebar-close.svg");
        if (id == 7)
            return QStringLiteral(":/uilib/close-10.svg");
        if (id == 8)
            return QStringLiteral(":/uilib/titlebar-maximize.svg");
        return Cpalette::iconPath(id);
    }
};

// Stands in for the desktop's handler of web addresses.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    // Grows by one for each address opened, so a test can also show that a later action opened
    // nothing.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by the name "open", so it has to stay a slot taking a QUrl, and
    // renaming it means changing the setUrlHandler call too.
    void open(const QUrl &url) { urls << url; }
};

// Returns the first visible box among the top-level windows, or null when there is none. A box
// with a parent window is found as well, because a dialog stays a top-level window. Hidden boxes
// are passed over.
CDialogMessage *openBox()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<CDialogMessage *>(w);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// The box's result buttons by index, read while it is open.
struct BoxLook
{
    QString title;
    QString text;
    QMap<int, QString> buttons;
    // Stays 0 when none of the buttons looked at is the default one.
    int defaultIndex = 0;
    bool defaultEnabled = false;
    QStringList widgets;
    bool onGuiThread = false;
};

// Copies everything out as plain values, because the box no longer exists when the test makes its
// comparisons.
BoxLook look(CDialogMessage *box)
{
    BoxLook l;
    l.text = box->messageLabel()->text();
    // Two conditions in one: the box belongs to the GUI thread, and this code is running there
    // too. The worker thread tests rely on it.
    l.onGuiThread = box->thread() == qApp->thread() && QThread::currentThread() == qApp->thread();
    // Index 0 is probed as well, so an unexpected button there would show up in the map. Indexes
    // without a CButton are left out, which keeps the gaps visible: texts A, empty, C give the
    // keys 1 and 3.
    for (int i = 0; i <= 3; ++i) {
        if (auto *b = qobject_cast<CButton *>(box->button(i))) {
            l.buttons.insert(i, b->text());
            if (b == box->defaultButton()) {
                l.defaultIndex = i;
                l.defaultEnabled = b->isEnabled();
            }
        }
    }
    return l;
}

// Looks at the next box, then runs the answer on it.
class BoxDriver : public QObject
{
public:
    // Polling starts right here, so the driver has to be created before the blocking call and must
    // outlive it. One driver answers one box; a second box needs a new driver.
    explicit BoxDriver(std::function<void(CDialogMessage *)> answer)
        : m_answer(std::move(answer))
    {
        poll();
    }
    BoxLook seen;
    // Still false after the call if no box was ever seen.
    bool found = false;

private:
    void poll()
    {
        // Passing this as the context drops a pending shot when the driver is destroyed. The timer
        // is armed again only while no box is open, so the answer runs once.
        QTimer::singleShot(10, this, [this] {
            CDialogMessage *box = openBox();
            if (!box)
                return poll();
            found = true;
            // The look comes before the answer because the answer may close the box or even delete
            // it, as parentGoneDuringExec does.
            seen = look(box);
            m_answer(box);
        });
    }
    std::function<void(CDialogMessage *)> m_answer;
};

// A user's click on a result button, as the button reports it.
void pressButton(CDialogMessage *box, int index)
{
    // Emits the signal itself, with no mouse event, so focus and the enabled state play no part.
    // The index must name an existing CButton.
    emit qobject_cast<CButton *>(box->button(index))->clicked();
}

CSystemTools *tools()
{
    return CSystemTools::instance();
}

CSettingsStorage *storage()
{
    // The cast is unchecked: the running application object has to be a CApplicaiton.
    return static_cast<CApplicaiton *>(QCoreApplication::instance())->settings();
}

// Answers the file dialog that opens next and records where it started. It
// acts on the dialog's state, not on time: once the dialog is on screen, and
// accepting only when the dialog reports the choice as selected.
class FileDialogDriver : public QObject
{
public:
    // An empty string means cancel the dialog. Otherwise the path must be absolute, since it is
    // compared with what selectedFiles reports.
    explicit FileDialogDriver(const QString &choose) : m_choose(choose) { poll(); }
    // This and the next two fields hold the dialog's state as it opened, before the driver changes
    // anything.
    QString directory;
    QStringList filters;
    QStringList selected;
    bool found = false;
    bool onGuiThread = false;

private:
    static QFileDialog *shownDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed())
                return dialog;
        }
        return nullptr;
    }

    // Each pass either finishes the dialog or arms another pass 10 ms later. A pass that finds the
    // choice not yet selected starts again from the folder and the name.
    void poll()
    {
        QTimer::singleShot(10, this, [this] {
            QFileDialog *dialog = shownDialog();
            if (!dialog)
                return poll();
            // Later passes run after the driver has changed the folder and the name, so the
            // opening state is recorded on the first pass only.
            if (!found) {
                found = true;
                onGuiThread = QThread::currentThread() == qApp->thread();
                directory = dialog->directory().absolutePath();
                filters = dialog->nameFilters();
                selected = dialog->selectedFiles();
            }
            // Rejecting makes the calling function return an empty result, which is how the tests
            // look at a dialog without choosing a file.
            if (m_choose.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed in, as a user would: selectFile leaves the name field alone
            // once the field has the focus, which depends on window activation.
            const QFileInfo choice(m_choose);
            // The folder goes first because a typed name is resolved against the current one: a
            // choice ending in /x/y.png becomes the folder /x and the name y.png.
            dialog->setDirectory(choice.absolutePath());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return poll();
            name->setText(choice.fileName());
            if (dialog->selectedFiles() != QStringList{m_choose})
                return poll();
            // QFileDialog declares accept as protected, so it is called by name through the
            // meta-object. Caller and dialog share a thread, so the call is direct and the
            // visibility test below already sees its outcome.
            QMetaObject::invokeMethod(dialog, "accept");
            // A choice the dialog refuses must not leave the test waiting.
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    QString m_choose;
};

} // namespace

// Qt Test calls initTestCase first and then the other slots in declaration order. A slot ending in
// _data supplies the rows for the slot of the same name and is not a test itself.
class TestSystemDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultBox();
    void buttonTable_data();
    void buttonTable();
    void rememberWrittenOnCancel();
    void fromWorkerThread();
    void notEmptyInput();
    void inputTypes_data();
    void inputTypes();
    void inputFromWorkerThread();
    void parentGoneDuringExec();
    void askDefaultProgram();
    void suggestDefaultProgram();
    void filterNormalised();
    void lastFolderRules();
    void saveNameProposal();
    void fileDialogsFromWorkerThread_data();
    void fileDialogsFromWorkerThread();
    void fileDialogsDeleteNothing_data();
    void fileDialogsDeleteNothing();
    void grabBox();
};

// Prepares what later tests take for granted: Qt's own file dialogs, the "Icons" style, and an
// empty file x/y.png under the home folder, which the file dialog tests choose.
void TestSystemDialogs::initTestCase()
{
    // Qt's own dialog, whatever platform theme the desktop would offer.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The style has to be registered before setStyle can select it by its id.
    tools()->style()->registerStyle(new IconTheme(tools()));
    QVERIFY(tools()->style()->setStyle(QStringLiteral("Icons")));
    QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/x")));
    QFile file(QDir::homePath() + QStringLiteral("/x/y.png"));
    // Opening for writing is what creates the file; it is closed again when the local object goes
    // out of scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Passes nothing but the text, so this pins down the defaults: no choice of icon, one button at
// index 1 that is also the default button, and 0 as the result of Escape.
void TestSystemDialogs::defaultBox()
{
    CWidgetIcon *icon = nullptr;
    QString title;
    BoxDriver driver([&](CDialogMessage *box) {
        // The search goes over plain widgets and picks by C++ type with dynamic_cast, not by Qt's
        // meta-object. If several matched, the last one would be kept.
        for (QWidget *w : box->contentPanel()->findChildren<QWidget *>())
            if (auto *candidate = dynamic_cast<CWidgetIcon *>(w))
                icon = candidate;
        QVERIFY(icon && !icon->isHidden());
        // This is the picture IconTheme gives for id 7, so a call without an icon id has to behave
        // as if 7 were passed.
        QCOMPARE(icon->icon()->path(), QStringLiteral(":/uilib/close-10.svg"));
        pressButton(box, 1);
    });
    QCOMPARE(tools()->messageBox(QStringLiteral("Hello")), 1);
    QCOMPARE(driver.seen.text, QStringLiteral("Hello"));
    QCOMPARE(driver.seen.buttons, (QMap<int, QString>{{1, QStringLiteral("ОК")}}));
    QCOMPARE(driver.seen.defaultIndex, 1);
    // The box is gone when the call returns.
    QVERIFY(!openBox());

    // The first driver stopped polling once it had answered, so it does not compete for this
    // second box.
    BoxDriver escape([](CDialogMessage *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(tools()->messageBox(QStringLiteral("Hello")), 0);
}

// A button's index is the position of its text, not its place among the buttons shown, and the
// last non-empty text becomes the default. So A, empty, C gives buttons 1 and 3 with 3 as default,
// while three empty texts fall back to a single button at 1.
void TestSystemDialogs::buttonTable_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<int>("defaultIndex");
    QTest::newRow("A, empty, C") << QStringList{"A", "", "C"} << QList<int>{1, 3} << 3;
    QTest::newRow("A, B") << QStringList{"A", "B", ""} << QList<int>{1, 2} << 2;
    QTest::newRow("A, B, C") << QStringList{"A", "B", "C"} << QList<int>{1, 2, 3} << 3;
    QTest::newRow("B only") << QStringList{"", "B", ""} << QList<int>{2} << 2;
    QTest::newRow("none") << QStringList{"", "", ""} << QList<int>{1} << 1;
}

void TestSystemDialogs::buttonTable()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, indexes);
    QFETCH(int, defaultIndex);
    // Return triggers the default button, so the result has to equal the default index of the row.
    BoxDriver driver([](CDialogMessage *box) { QTest::keyClick(box, Qt::Key_Return); });
    const int result = tools()->messageBox(QStringLiteral("Question"), QStringLiteral("Title"), 7, texts[0],
                                           texts[1], texts[2]);
    QCOMPARE(result, defaultIndex);
    QCOMPARE(driver.seen.buttons.keys(), indexes);
    // Indexes count from 1 and the texts from 0, so button 3 is compared with texts[2]. An empty
    // text at a shown index occurs in the "none" row, where the fallback caption is expected.
    for (int i : indexes)
        QCOMPARE(driver.seen.buttons.value(i), texts[i - 1].isEmpty() ? QStringLiteral("ОК") : texts[i - 1]);
    QCOMPARE(driver.seen.defaultIndex, defaultIndex);
}

// The tick is an output of its own: it reaches the caller's variable even when the box is
// cancelled and the result is 0.
void TestSystemDialogs::rememberWrittenOnCancel()
{
    bool remember = false;
    QString checkText;
    BoxDriver driver([&](CDialogMessage *box) {
        auto *check = qobject_cast<CButton *>(box->contentPanel()->findChild<CButton *>());
        QVERIFY(check);
        QVERIFY(!check->isChecked());
        checkText = check->text();
        check->setChecked(true);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(tools()->messageBox(QStringLiteral("Again?"), QString(), 7, QStringLiteral("Да"), QString(), QString(),
                                 &remember, QStringLiteral("Не спрашивать")),
             0);
    QVERIFY(remember);
    QCOMPARE(checkText, QStringLiteral("Не спрашивать"));

    // Checked as given, and unticking is written too.
    BoxDriver untick([&](CDialogMessage *box) {
        auto *check = box->contentPanel()->findChild<CButton *>();
        // The variable is still true from the first box, which is why the new check box has to
        // start ticked.
        QVERIFY(check->isChecked());
        check->setChecked(false);
        pressButton(box, 1);
    });
    // No caption is passed for the check box this time, yet it has to be there because the pointer
    // is given.
    QCOMPARE(tools()->messageBox(QStringLiteral("Again?"), QString(), 7, QStringLiteral("Да"), QString(), QString(),
                                 &remember),
             1);
    QVERIFY(!remember);
}

// A call from another thread must show its box on the GUI thread, block the worker until it is
// answered, and hand back both the result and the tick.
void TestSystemDialogs::fromWorkerThread()
{
    BoxDriver driver([](CDialogMessage *box) {
        box->contentPanel()->findChild<CButton *>()->setChecked(true);
        pressButton(box, 2);
    });
    // Not a value any button returns, so a call that delivered nothing would be noticed.
    int result = -1;
    bool remember = false;
    QThread *worker = QThread::create([&] {
        result = tools()->messageBox(QStringLiteral("From a worker"), QString(), 7, QStringLiteral("A"),
                                     QStringLiteral("B"), QString(), &remember, QStringLiteral("R"));
    });
    worker->start();
    // This wait keeps the GUI thread's event loop running, which the box and the driver both need.
    // A plain wait on the thread would block them, and the worker would never finish.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    // Deleted only after it has finished, since destroying a running QThread aborts the program.
    // The captured variables are read from here on, when the worker no longer writes them.
    delete worker;
    QCOMPARE(result, 2);
    QVERIFY(remember);
    QVERIFY(driver.seen.onGuiThread);
    QCOMPARE(driver.seen.text, QStringLiteral("From a worker"));
}

void TestSystemDialogs::notEmptyInput()
{
    bool enabledAtStart = true;
    bool enabledAfterTyping = false;
    BoxDriver driver([&](CDialogMessage *box) {
        auto *edit = box->findChild<CLinEdit *>();
        // Read before any key is sent: with an empty text the default button has to be disabled,
        // and typing has to enable it.
        enabledAtStart = box->defaultButton()->isEnabled();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        enabledAfterTyping = box->defaultButton()->isEnabled();
        pressButton(box, 2);
    });
    QString text;
    const int result = tools()->textInputBox(QStringLiteral("Name"), QStringLiteral("T"), text,
                                             CSystemTools::NotEmptyTextInput, 7, QStringLiteral("Отмена"),
                                             QStringLiteral("OK"));
    QCOMPARE(result, 2);
    QVERIFY(!enabledAtStart);
    QVERIFY(enabledAfterTyping);
    QCOMPARE(text, QStringLiteral("abc"));

    // Cancelling still hands back the text.
    BoxDriver cancel([](CDialogMessage *box) {
        QTest::keyClicks(box->findChild<CLinEdit *>(), QStringLiteral("d"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // Starts from "abc" left by the first box, so the typed "d" gives "abcd" although the result
    // is 0.
    QCOMPARE(tools()->textInputBox(QStringLiteral("Name"), QString(), text, CSystemTools::NotEmptyTextInput), 0);
    QCOMPARE(text, QStringLiteral("abcd"));
}

// The text is empty in every row, so defaultEnabled is the state for an empty field. The two
// not-empty types start disabled, and so does the read-only one.
void TestSystemDialogs::inputTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("styleType");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("defaultEnabled");
    QTest::newRow("any") << int(CSystemTools::AnyTextInput) << 29 << false << true;
    QTest::newRow("not empty") << int(CSystemTools::NotEmptyTextInput) << 29 << false << false;
    QTest::newRow("password") << int(CSystemTools::PasswordTextInput) << 32 << false << true;
    QTest::newRow("not empty password") << int(CSystemTools::NotEmptyPasswordTextInput) << 32 << false << false;
    QTest::newRow("read only") << int(CSystemTools::ReadOnlyTextInput) << 29 << true << false;
}

void TestSystemDialogs::inputTypes()
{
    QFETCH(int, type);
    QFETCH(int, styleType);
    QFETCH(bool, readOnly);
    QFETCH(bool, defaultEnabled);
    int seenType = -1;
    bool seenReadOnly = false;
    int maxLength = 0;
    bool acceptsLetters = true;
    BoxDriver driver([&](CDialogMessage *box) {
        auto *edit = box->findChild<CLinEdit *>();
        seenType = edit->styleType();
        seenReadOnly = edit->isReadOnly();
        maxLength = edit->maxLength();
        // The validator takes the text and the position by reference and may change them, so both
        // have to be variables.
        QString probe = QStringLiteral("a");
        int pos = 0;
        acceptsLetters = edit->validator()->validate(probe, pos) != QValidator::Invalid;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QString text;
    // The last argument is the pattern for the field: digits only, so the letter "a" has to be
    // judged Invalid.
    tools()->textInputBox(QStringLiteral("Code"), QString(), text, CSystemTools::TextInputType(type), 7,
                          QString(), QString(), QString(), QStringLiteral("[0-9]*"));
    QCOMPARE(seenType, styleType);
    QCOMPARE(seenReadOnly, readOnly);
    // The default length limit of a QLineEdit, so no shorter one may be set when the caller asks
    // for none.
    QCOMPARE(maxLength, 32767);
    QVERIFY(!acceptsLetters);
    QCOMPARE(driver.seen.defaultEnabled, defaultEnabled);
}

// The text travels both ways across the threads: the field has to open with "start" from the
// worker's variable, and "typed" has to come back into it. No button texts are given, so Return
// yields 1.
void TestSystemDialogs::inputFromWorkerThread()
{
    BoxDriver driver([](CDialogMessage *box) {
        auto *edit = box->findChild<CLinEdit *>();
        QCOMPARE(edit->text(), QStringLiteral("start"));
        edit->setText(QStringLiteral("typed"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    int result = -1;
    QString text = QStringLiteral("start");
    QThread *worker = QThread::create([&] {
        result = tools()->textInputBox(QStringLiteral("Name"), QString(), text, CSystemTools::AnyTextInput);
    });
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    delete worker;
    QCOMPARE(result, 1);
    QCOMPARE(text, QStringLiteral("typed"));
    QVERIFY(driver.seen.onGuiThread);
}

// Deleting the parent destroys the box in the middle of the call. The call then has to return 0
// and leave the caller's variables as they were.
void TestSystemDialogs::parentGoneDuringExec()
{
    // The box is a child of its parent window, which goes while it is open.
    auto *parent = new CPanel(nullptr);
    parent->resize(300, 200);
    parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(parent));
    bool remember = true;
    BoxDriver driver([&](CDialogMessage *box) {
        box->contentPanel()->findChild<CButton *>()->setChecked(false);
        // The box is gone after this statement, so nothing in the answer may touch it any more.
        delete parent;
    });
    QCOMPARE(tools()->messageBox(QStringLiteral("Gone"), QString(), 7, QString(), QString(), QString(), &remember,
                                 QString(), parent),
             0);
    // Unticked in the box but still true here, because a box that was destroyed writes nothing
    // back.
    QVERIFY(remember);

    // The variable is reused, and the second answer captures it by reference, so it deletes this
    // new panel and not the first one.
    parent = new CPanel(nullptr);
    parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(parent));
    QString text = QStringLiteral("kept");
    BoxDriver input([&](CDialogMessage *box) {
        box->findChild<CLinEdit *>()->setText(QStringLiteral("lost"));
        delete parent;
    });
    QCOMPARE(tools()->textInputBox(QStringLiteral("Gone"), QString(), text, CSystemTools::AnyTextInput, 7,
                                   QString(), QString(), QString(), QString(), parent),
             0);
    QCOMPARE(text, QStringLiteral("kept"));
}

// Button 2 means yes and returns true, button 1 means no and returns false. The question names the
// extension without its dot and in capitals, so ".png" appears as "PNG".
void TestSystemDialogs::askDefaultProgram()
{
    bool remember = true;
    BoxDriver driver([](CDialogMessage *box) { pressButton(box, 2); });
    QVERIFY(tools()->askDefaultProgram(QStringLiteral(".png"), QStringLiteral("Editor"), &remember));
    QCOMPARE(driver.seen.text, QStringLiteral("Программа Editor не используется по умолчанию для открытия файлов "
                                              "\"PNG\".  Вы хотите выбрать его по умолчанию?"));
    QCOMPARE(driver.seen.buttons, (QMap<int, QString>{{1, QStringLiteral("Нет")}, {2, QStringLiteral("Да")}}));
    QCOMPARE(driver.seen.defaultIndex, 2);

    BoxDriver no([](CDialogMessage *box) { pressButton(box, 1); });
    QVERIFY(!tools()->askDefaultProgram(QStringLiteral(".jpg"), QStringLiteral("Editor"), &remember));
    QVERIFY(no.seen.text.contains(QStringLiteral("\"JPG\"")));
}

void TestSystemDialogs::suggestDefaultProgram()
{
    UrlSink sink;
    // With this handler in place the address lands in the sink and no browser is started.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
    bool remember = true;
    BoxDriver learn([](CDialogMessage *box) { pressButton(box, 1); });
    tools()->suggestDefaultProgram(QStringLiteral(".bmp"), QStringLiteral("Editor"),
                                   QStringLiteral("https://example.org/help"), &remember);
    QCOMPARE(learn.seen.buttons.value(1), QStringLiteral("Узнать больше"));
    QCOMPARE(sink.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});

    BoxDriver yes([](CDialogMessage *box) { pressButton(box, 2); });
    tools()->suggestDefaultProgram(QStringLiteral(".bmp"), QStringLiteral("Editor"),
                                   QStringLiteral("https://example.org/help"), &remember);
    // Still the one address from the first box: button 2 must not open the page.
    QCOMPARE(sink.urls.size(), 1);
    // The handler is registered for the whole process, so it is taken back before the sink goes
    // out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// Full-width brackets in a filter have to become plain ones, which is the form Qt reads the
// patterns from. This is checked on the function alone and then on the filters of a real dialog,
// which is cancelled.
void TestSystemDialogs::filterNormalised()
{
    QCOMPARE(CSystemTools::normalizeFileFilter(QStringLiteral("Картинки （*.png *.jpg）")),
             QStringLiteral("Картинки (*.png *.jpg)"));
    FileDialogDriver driver{QString()};
    tools()->getOpenFileName(QStringLiteral("Open"), QStringLiteral("Картинки （*.png）"), QDir::homePath());
    QCOMPARE(driver.filters, QStringList{QStringLiteral("Картинки (*.png)")});
}

// The steps build on each other through the stored folder. It starts as home, becomes home/x after
// y.png is chosen, and ends as home again after a folder is chosen.
void TestSystemDialogs::lastFolderRules()
{
    const QString home = QDir::homePath();
    const QString chosen = home + QStringLiteral("/x/y.png");
    // Sets a known start, as an earlier test or run may have left another folder behind.
    storage()->setLastOpenFilePath(home);

    FileDialogDriver first(chosen);
    QCOMPARE(tools()->getOpenFileName(QStringLiteral("Open"), QStringLiteral("*.png")), chosen);
    QCOMPARE(first.directory, home);
    QCOMPARE(storage()->lastOpenFilePath(), home + QStringLiteral("/x"));

    // The next dialog opens there; one with its own folder stores nothing.
    FileDialogDriver second{QString()};
    QCOMPARE(tools()->getOpenFileName(QStringLiteral("Open"), QStringLiteral("*.png")), QString());
    QCOMPARE(second.directory, home + QStringLiteral("/x"));

    QVERIFY(QDir().mkpath(home + QStringLiteral("/other")));
    FileDialogDriver explicitFolder(chosen);
    QCOMPARE(tools()->getOpenFileNames(QStringLiteral("Open"), QStringLiteral("*.png"),
                                       home + QStringLiteral("/other")),
             QStringList{chosen});
    QCOMPARE(explicitFolder.directory, home + QStringLiteral("/other"));
    QCOMPARE(storage()->lastOpenFilePath(), home + QStringLiteral("/x"));

    // A chosen folder remembers the folder that holds it.
    FileDialogDriver folder(home + QStringLiteral("/other"));
    QCOMPARE(tools()->getExistingDirectory(QStringLiteral("Folder")), home + QStringLiteral("/other"));
    QCOMPARE(storage()->lastOpenFilePath(), home);
}

// The proposed name has to be joined to the remembered folder and be selected when the dialog
// opens. The driver cancels, so the call returns an empty string.
void TestSystemDialogs::saveNameProposal()
{
    const QString home = QDir::homePath();
    storage()->setLastOpenFilePath(home + QStringLiteral("/x"));
    FileDialogDriver driver{QString()};
    QCOMPARE(tools()->getSaveFileName(QStringLiteral("Save"), QStringLiteral("PNG （*.png）"),
                                      QStringLiteral("name.png")),
             QString());
    QCOMPARE(driver.directory, home + QStringLiteral("/x"));
    QCOMPARE(driver.selected, QStringList{home + QStringLiteral("/x") + QDir::separator() + QStringLiteral("name.png")});
    QCOMPARE(driver.filters, QStringList{QStringLiteral("PNG (*.png)")});
}

// These numbers are read by the switch here and by the one in fileDialogsDeleteNothing, so a new
// kind of dialog has to be added to both.
void TestSystemDialogs::fileDialogsFromWorkerThread_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("folder") << 0;
    QTest::newRow("save") << 1;
    QTest::newRow("open") << 2;
    QTest::newRow("open several") << 3;
}

void TestSystemDialogs::fileDialogsFromWorkerThread()
{
    QFETCH(int, which);
    const QString home = QDir::homePath();
    // A new name for saving: an existing one would ask about overwriting.
    const QString chosen = which == 0   ? home + QStringLiteral("/x")
                           : which == 1 ? home + QStringLiteral("/x/new.png")
                                        : home + QStringLiteral("/x/y.png");
    // Each row starts from home, so a folder remembered by the previous row cannot make this one
    // pass.
    storage()->setLastOpenFilePath(home);
    FileDialogDriver driver(chosen);
    QStringList result;
    QThread *worker = QThread::create([&] {
        const QString title = QStringLiteral("Title");
        const QString filter = QStringLiteral("*.png");
        switch (which) {
        // Appending adds an entry even for an empty string, so a cancelled dialog gives a list
        // with one empty name, which does not match the chosen path.
        case 0: result << tools()->getExistingDirectory(title); break;
        case 1: result << tools()->getSaveFileName(title, filter, QStringLiteral("new.png")); break;
        case 2: result << tools()->getOpenFileName(title, filter); break;
        default: result = tools()->getOpenFileNames(title, filter); break;
        }
    });
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    delete worker;
    QVERIFY(driver.found);
    QVERIFY(driver.onGuiThread);
    QCOMPARE(result, QStringList{chosen});
    // The folder that holds the choice: home for the "folder" row, where home/x is chosen, and
    // home/x for the other three.
    QCOMPARE(storage()->lastOpenFilePath(), QFileInfo(chosen).absolutePath());
}

void TestSystemDialogs::fileDialogsDeleteNothing_data()
{
    fileDialogsFromWorkerThread_data();
}

// Delete on a folder chosen in any file dialog: nothing is asked and nothing
// goes, while a new folder can still be made.
void TestSystemDialogs::fileDialogsDeleteNothing()
{
    QFETCH(int, which);
    // The folder put at risk lies in a temporary directory, which is removed with its contents at
    // the end of the test.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("photos"));
    QVERIFY(QDir().mkpath(folder));
    QFile picture(folder + QStringLiteral("/a.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();

    // These flags are set inside the blocking call below and checked after it returns.
    bool pressed = false;
    bool asked = false;
    bool ownDialog = false;
    bool canMakeFolder = false;
    QTimer poll;
    poll.setInterval(20);
    // Repeats until the dialog is ready, unlike the drivers' single shots. Every early return
    // simply waits for the next tick, 20 ms later.
    connect(&poll, &QTimer::timeout, this, [&] {
        QFileDialog *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<QFileDialog *>(w); shown && shown->isVisible())
                dialog = shown;
        }
        auto *model = dialog ? dialog->findChild<QFileSystemModel *>() : nullptr;
        auto *view = dialog ? dialog->findChild<QListView *>(QStringLiteral("listView")) : nullptr;
        const QModelIndex index = model ? model->index(folder) : QModelIndex();
        // The index comes from the file system model, so it can be used for the selection only
        // once it is valid and the view shows that very model.
        if (!view || !index.isValid() || view->model() != model)
            return;
        // Keys reach the dialog's shortcuts only in the active window.
        if (QApplication::activeWindow() != dialog) {
            dialog->activateWindow();
            return;
        }
        // Stopped before the key is sent: a question would run its own event loop, in which
        // another tick would start all of this again.
        poll.stop();
        // Reads the option of this dialog itself, which is separate from the application attribute
        // set in initTestCase.
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        auto *newFolder = dialog->findChild<QToolButton *>(QStringLiteral("newFolderButton"));
        canMakeFolder = newFolder && newFolder->isEnabled();
        view->setFocus();
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A question whether to delete is answered "Yes", as a hasty user would.
        QTimer::singleShot(0, dialog, [&] {
            // Queued before the key press, because a modal question would hold up that call and
            // could be answered only from within its event loop. Without a question the cast gives
            // null and nothing happens.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(QMessageBox::Yes)->click();
            }
        });
        QTest::keyClick(view, Qt::Key_Delete);
        // Shows that the key really was sent; without it, a false asked would prove nothing.
        pressed = true;
        dialog->reject();
    });
    poll.start();
    const QString title = QStringLiteral("Title");
    const QString filter = QStringLiteral("*.png");
    switch (which) {
    // The start folder is passed in each case so that "photos" is listed in the view, which the
    // timer above waits for.
    case 0: tools()->getExistingDirectory(title, root.path()); break;
    case 1: tools()->getSaveFileName(title, filter, QStringLiteral("new.png"), root.path()); break;
    case 2: tools()->getOpenFileName(title, filter, root.path()); break;
    default: tools()->getOpenFileNames(title, filter, root.path()); break;
    }
    QVERIFY(pressed);
    QVERIFY(!asked);
    // Asks the disk again, so a deleted folder would show here even if no question had been seen.
    QVERIFY(picture.exists());
    QVERIFY(ownDialog);
    QVERIFY(canMakeFolder);
}

// Saves a picture of a full box, with icon 8, three buttons and a check box, next to the test
// program for viewing. The picture is not compared with anything; the check is that a box
// appeared.
void TestSystemDialogs::grabBox()
{
    bool remember = false;
    BoxDriver driver([](CDialogMessage *box) {
        box->messageLabel()->setWordWrap(true);
        // Turning on word wrap changes the layout, so events run for 100 ms to let the box settle
        // before it is drawn into the image.
        QTest::qWait(100);
        const QImage image = box->grab().toImage();
        image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("messagebox.png")));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    tools()->messageBox(QStringLiteral("Файл изменён. Сохранить изменения перед закрытием?"),
                        QStringLiteral("Редактор"), 8, QStringLiteral("Нет"), QStringLiteral("Отмена"),
                        QStringLiteral("Сохранить"), &remember, QStringLiteral("Больше не спрашивать"));
    QVERIFY(driver.found);
}

// The generated moc source is included below because classes with Q_OBJECT are defined in this
// source file and not in a header.
UILIB_THEMED_TEST_MAIN(TestSystemDialogs)
#include "tst_systemdialogs.moc"
