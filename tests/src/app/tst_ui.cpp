/*
 * Drives the program's message boxes, dialogs and print code through the Ui object and checks
 * texts, buttons, results and flags. Most tests create an Answers object, which hooks into
 * CDialog, records how each box looks and hands back a button index in place of a user. A hook
 * that returns -1 lets the real box run, so that a test can send it a key or a click. The hook is
 * shared by all dialogs, so the Answers destructor removes it and cleanup does so again after each
 * test. main creates the Application first, and initTestCase gives it settings before the tests
 * run.
 */
#include "app/application.h"
#include "app/printpicture.h"
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "app/ui.h"
#include "dialogs/aboutdialog2.h"
#include "dialogs/fileinfodialog.h"
#include "dialogs/newimagedialog.h"
#include "dialogs/save/savedialog.h"
#include "dialogs/settingsdialog.h"
#include "toolpanels/widgets/notificationwidget.h"
#include "uilib/icons/cicon.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/ctitlebar.h"

#include "../filedialogshown.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QtTest>

#include <functional>

namespace {

Ui *ui()
{
    return Ui::instance();
}

// What one box showed, and the answer given to it.
struct Box
{
    QString className;
    QString title;
    QString message;
    QString icon;
    QStringList buttons; // by index 1 to 3; "-" where none
    // Index 1 to 3 of the button that is the dialog's default, or 0 if it is none of these.
    int defaultIndex = 0;
};

// Has to run while the dialog is alive, so the hook calls it before answering. Message and icon
// stay empty for a dialog that is not a CDialogMessage.
Box look(CDialog *dialog)
{
    Box box;
    box.className = dialog->metaObject()->className();
    box.title = dialog->titleBar() ? dialog->titleBar()->titleLabel()->text() : QString();
    if (auto *message = qobject_cast<CDialogMessage *>(dialog)) {
        box.message = message->messageLabel()->text();
        CIcon *icon = message->iconWidget()->icon();
        // A hidden icon widget counts as no icon, even if an icon is set in it.
        box.icon = message->iconWidget()->isHidden() || !icon ? QString() : icon->path();
    }
    for (int i = 1; i <= 3; ++i) {
        // The cast gives null for a missing button as well as for one of another class; both are
        // recorded as "-".
        auto *button = qobject_cast<CButton *>(dialog->button(i));
        box.buttons << (button ? button->text() : QString("-"));
        if (button && button == dialog->defaultButton())
            box.defaultIndex = i;
    }
    return box;
}

// Answers every box with the next answer and records how it looked.
class Answers
{
public:
    // Answers are used up from the front, one for each box. Button indexes start at 1, and 0
    // stands for closing the box without a button.
    explicit Answers(QList<int> answers = {})
        : m_answers(std::move(answers))
    {
        // The hook keeps a pointer to this object, so it must be removed before the object goes. A
        // second Answers replaces the hook of the first, and the destructor of either one clears
        // it.
        CDialog::setExecAnswer([this](CDialog *dialog) {
            seen << look(dialog);
            dialogs << dialog;
            // Called after recording but before the answer is returned, so a test can still change
            // the dialog, for example check a button, and the caller will see it.
            if (onDialog)
                onDialog(dialog);
            // Once the list is used up, further boxes are closed with 0.
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        });
    }
    ~Answers() { CDialog::setExecAnswer(nullptr); }

    QList<Box> seen;
    // QPointer becomes null when its dialog is deleted, which lets dialogLaunchers check that
    // nothing is left behind.
    QList<QPointer<CDialog>> dialogs;
    std::function<void(CDialog *)> onDialog;

private:
    QList<int> m_answers;
};

// The text goes in as it is, so callers can pass markup such as <br>.
QString heading(const QString &text)
{
    return "<span style='font-size:16px; font-weight:600;'>" + text + "</span>";
}

// questions() and messages() compare whole texts, so this markup must match the program's
// character for character.
const QString bigSpacer = "<span style='font-size:9px;'><br>&nbsp;<br></span>";
const QString smallSpacer = "<span style='font-size:5px;'><br>&nbsp;</span>";

// Turns slashes into backslashes on Windows and changes nothing elsewhere, so the same expected
// text works on both.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

using Question = std::function<bool(bool *flag)>;

// Gives all questions one signature, so a data row can pick one by name. Those that have no flag
// ignore the pointer. A name that matches none of the tests ends at the last line, which is how
// askSaveBeforeExit is reached.
Question question(const QString &name)
{
    // Captured by value below, because the returned function is called after this variable is
    // gone.
    const QString path = "C:/a/b.png";
    if (name == "askMergeForCollage")
        return [](bool *flag) { return ui()->askMergeForCollage(flag); };
    if (name == "confirmDeleteFile")
        return [path](bool *) { return ui()->confirmDeleteFile(path); };
    if (name == "askBlurWithObjects")
        return [](bool *flag) { return ui()->askBlurWithObjects(flag); };
    if (name == "confirmOverwriteFile")
        return [path](bool *) { return ui()->confirmOverwriteFile(path); };
    if (name == "confirmResetChanges")
        return [](bool *) { return ui()->confirmResetChanges(); };
    if (name == "confirmResetSettings")
        return [](bool *) { return ui()->confirmResetSettings(); };
    if (name == "askSaveChanges")
        return [](bool *flag) { return ui()->askSaveChanges(flag); };
    return [](bool *flag) { return ui()->askSaveBeforeExit(flag); };
}

} // namespace

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void servicesObject();
    void questions_data();
    void questions();
    void questionKeys_data();
    void questionKeys();
    void messages_data();
    void messages();
    void outsideTextIsEscaped();
    void overwriteOriginal();
    void updateAvailable();
    void dialogLaunchers();
    void newImageFilled();
    void fileInfoOnlyForExistingFiles();
    void openImageDialog();
    void printScalesAndCentres_data();
    void printScalesAndCentres();
    void printPreviewWindow();

private:
    SettingsProvider *m_settings = nullptr;
};

void TestUi::initTestCase()
{
    registerStreamOperators();
    // QSettings stores custom types through their stream operators, so those are registered first.
    // The application is the parent and deletes the settings object.
    m_settings = new SettingsProvider(CApplicaiton::userFolderPath("settings.ini"), QSettings::IniFormat, qApp);
    Application::instance()->setSettings(m_settings);
    QVERIFY(ui());
}

void TestUi::cleanup()
{
    // Qt Test calls this after each data row too, also when a check failed. questionKeys and
    // newImageFilled set the hook directly and rely on this to remove it.
    CDialog::setExecAnswer(nullptr);
}

void TestUi::servicesObject()
{
    Application *app = Application::instance();
    // One object serves as both Ui and CSystemTools. The cast gives the address of the base part,
    // so that like is compared with like.
    QCOMPARE(CSystemTools::instance(), static_cast<CSystemTools *>(ui()));
    QCOMPARE(ui()->parent(), app);
    QCOMPARE(CStyle::current()->styleId(), QString("VlStyle"));

    // The recent files live beside the settings.
    RecentsModel *recents = app->recentsModel();
    QVERIFY(recents);
    QCOMPARE(recents->parent(), app);
    const QString picture = CApplicaiton::userFolderPath("picture.png");
    QImage(2, 2, QImage::Format_RGB32).save(picture);
    recents->add(picture, true);
    QVERIFY(QFile::exists(CApplicaiton::userFolderPath("recentlist.dat")));
    // Empties the list again so that this picture does not stay in it for later tests.
    recents->clear(true);
}

void TestUi::questions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("buttons");
    // Flags after closing, the first and the second button; -1 for none.
    QTest::addColumn<QList<int>>("flags");

    const QList<int> noFlag{-1, -1, -1};
    // The position is the answer. Closing the box (0) sets the flag, while "Нет" (1) and "Да" (2)
    // clear it, so the caller can tell closing from a no although both return false.
    const QList<int> cancelFlag{1, 0, 0};
    const QStringList yesNo{"Нет", "Да", "-"};
    QTest::newRow("merge for collage")
        << "askMergeForCollage" << heading("Вы действительно хотите объединить слои и создать коллаж?") + smallSpacer
        << yesNo << cancelFlag;
    QTest::newRow("delete file")
        << "confirmDeleteFile"
        << heading("Внимание!") + bigSpacer + "Вы уверены, что хотите удалить этот файл?<br>" + native("C:/a/b.png")
               + smallSpacer
        << yesNo << noFlag;
    QTest::newRow("blur with objects")
        << "askBlurWithObjects"
        << heading("Существуют объекты (надписи, стикеры и т.д.), которые не сглаживаются.") + bigSpacer
               + "Если вы хотите размыть изображение, содержащее такие объекты, рекомендуется<br>"
                 "сгладить изображение. В противном случае можно размыть ТОЛЬКО фон."
               + smallSpacer
        << QStringList{"РАЗМЫТЬ ТОЛЬКО ФОН", "ОБЪЕДИНИТЬ СЛОИ", "-"} << cancelFlag;
    QTest::newRow("overwrite file")
        << "confirmOverwriteFile"
        << heading("Перезаписать существующий файл?") + bigSpacer + native("C:/a/b.png") + smallSpacer
        << QStringList{"Нет", "Да, перезаписать", "-"} << noFlag;
    QTest::newRow("reset changes") << "confirmResetChanges"
                                   << heading("Все внесённые изменения будут сброшены. Продолжить?") + smallSpacer
                                   << yesNo << noFlag;
    QTest::newRow("reset settings")
        << "confirmResetSettings"
        << heading("Вы уверены, что хотите сбросить настройки?") + bigSpacer
               + "Обратите внимание, что все несохраненные изменения будут потеряны." + smallSpacer
        << yesNo << noFlag;
    QTest::newRow("save changes")
        << "askSaveChanges" << heading("Некоторые ваши изменения ещё не сохранены. Сохранить их сейчас?") + smallSpacer
        << yesNo << cancelFlag;
    // The flag works the other way round here: closing the box gives 0 and both buttons give 1, so
    // a set flag means that the user chose to exit, with or without saving.
    QTest::newRow("save before exit")
        << "askSaveBeforeExit" << heading("Сохранить файл изображения перед выходом из программы?") + smallSpacer
        << QStringList{"Закрыть без сохранения", "Сохранить и выйти", "-"} << QList<int>{0, 1, 1};
}

void TestUi::questions()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, flags);

    const Question ask = question(name);
    // Each row is asked three times: closed, first button, second button.
    for (int answer = 0; answer <= 2; ++answer) {
        Answers answers({answer});
        bool flag = answer == 0 ? false : true; // the opposite of what is expected
        // If a flag is expected, start from its opposite: with 1 expected it begins as false, so a
        // function that does not write the flag fails.
        if (flags.at(answer) >= 0)
            flag = !flags.at(answer);
        const bool result = ask(&flag);
        QCOMPARE(answers.seen.size(), 1);
        const Box &box = answers.seen.first();
        QCOMPARE(box.className, QString("CDialogMessage"));
        QCOMPARE(box.title, QString(" "));
        QCOMPARE(box.icon, QString(":/svg/messagebox-question.svg"));
        QCOMPARE(box.message, message);
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(box.defaultIndex, 2);
        // Closing and the first button both count as no; just the second button gives true.
        QCOMPARE(result, answer == 2);
        if (flags.at(answer) >= 0)
            QCOMPARE(int(flag), flags.at(answer));
    }
}

// The keys must lead to the same results as the answers in questions(): Enter presses default
// button 2, and Escape is the same as closing with 0. Escape in askSaveChanges therefore gives
// false with flag 1, the first value of cancelFlag. A flag of -1 means that there is none to
// check.
void TestUi::questionKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("flag");

    QTest::newRow("enter: yes, overwrite") << "confirmOverwriteFile" << int(Qt::Key_Return) << true << -1;
    QTest::newRow("enter: merge layers") << "askBlurWithObjects" << int(Qt::Key_Return) << true << 0;
    QTest::newRow("enter: save and exit") << "askSaveBeforeExit" << int(Qt::Key_Enter) << true << 1;
    QTest::newRow("escape: save changes") << "askSaveChanges" << int(Qt::Key_Escape) << false << 1;
    QTest::newRow("escape: save before exit") << "askSaveBeforeExit" << int(Qt::Key_Escape) << false << 0;
}

void TestUi::questionKeys()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(bool, result);
    QFETCH(int, flag);

    // The real box, given the key once it runs.
    CDialog::setExecAnswer([key](CDialog *dialog) {
        // The timer fires once the box runs its own event loop, so the key arrives at a running
        // dialog. With the dialog as context, the call is dropped if the dialog is deleted first.
        QTimer::singleShot(0, dialog, [dialog, key] { QTest::keyClick(dialog, Qt::Key(key)); });
        return -1;
    });
    // Begins with the opposite of the expected flag, as in questions().
    bool got = flag == 1 ? false : true;
    QCOMPARE(question(name)(&got), result);
    if (flag >= 0)
        QCOMPARE(int(got), flag);
}

void TestUi::messages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // Must be the same path as in messages(), which passes it to the call.
    const QString path = "/tmp/photos/a.png";
    QTest::newRow("create folder") << "showCreateFolderError"
                                   << heading("Не удалось создать папку:") + bigSpacer + native(path) + smallSpacer;
    QTest::newRow("file not found") << "showFileNotFound"
                                    << heading("Указанный файл не найден:") + bigSpacer + native(path) + smallSpacer;
    QTest::newRow("open file") << "showOpenFileError"
                               << heading("Не удалось открыть указанный файл:") + bigSpacer + native(path) + smallSpacer;
    // Error texts stay as they are, separators included.
    QTest::newRow("delete file") << "showDeleteFileError"
                                 << heading("Не удалось удалить указанный файл. Ошибка:") + bigSpacer + path
                                        + smallSpacer;
    QTest::newRow("save file") << "showSaveFileError"
                               << heading("Не удалось сохранить файл:") + bigSpacer + path + smallSpacer;
    QTest::newRow("opengl") << "showOpenGlWarning"
                            << heading("Версия OpenGL 1.2 не поддерживается.<br>Некоторые функции будут недоступны")
                                   + smallSpacer;
}

void TestUi::messages()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    const QString path = "/tmp/photos/a.png";
    // Puts calls with and without an argument into one form. The lambdas hold path by reference,
    // which works because they are called inside this function.
    const QHash<QString, std::function<void()>> show{
        {"showCreateFolderError", [&] { ui()->showCreateFolderError(path); }},
        {"showFileNotFound", [&] { ui()->showFileNotFound(path); }},
        {"showOpenFileError", [&] { ui()->showOpenFileError(path); }},
        {"showDeleteFileError", [&] { ui()->showDeleteFileError(path); }},
        {"showSaveFileError", [&] { ui()->showSaveFileError(path); }},
        {"showOpenGlWarning", [&] { ui()->showOpenGlWarning(); }},
    };
    Answers answers({1});
    // A row name that is not in the table gives an empty function, and calling that throws, so a
    // new row needs an entry above.
    show.value(name)();
    QCOMPARE(answers.seen.size(), 1);
    const Box &box = answers.seen.first();
    QCOMPARE(box.title, QString(" "));
    QCOMPARE(box.icon, QString(":/svg/messagebox-error.svg"));
    QCOMPARE(box.message, message);
    QCOMPARE(box.buttons, QStringList({"OK", "-", "-"}));
}

void TestUi::outsideTextIsEscaped()
{
    // The boxes show HTML, so a file name or error text with < or & would otherwise be read as
    // markup. Answer 2 confirms the question and 1 closes the error box.
    Answers answers({2, 1});
    QVERIFY(ui()->confirmOverwriteFile("/tmp/<b>bold</b> & co.png"));
    // native() is applied after escaping because the name itself holds a slash in "</b>", which is
    // turned round on Windows like the other separators.
    QVERIFY(answers.seen.first().message.contains(native("/tmp/&lt;b&gt;bold&lt;/b&gt; &amp; co.png")));
    ui()->showSaveFileError("No space <left>");
    QVERIFY(answers.seen.last().message.contains("No space &lt;left&gt;"));
}

void TestUi::overwriteOriginal()
{
    const char *key = "showDialogSaveOriginalFile";
    // A stored answer would keep the box from showing, so the test starts without one.
    m_settings->remove(key);
    Answers answers({3, 1});
    QString message;
    // Runs before answer 3 is handed back, so the button is already checked when the program
    // decides whether to remember the answer. Both widgets are found by their style number, and
    // the text is picked up on the way.
    answers.onDialog = [&message](CDialog *dialog) {
        for (CButton *button : dialog->findChildren<CButton *>()) {
            if (button->styleType() == 15)
                button->setChecked(true);
        }
        for (CWidgetText *text : dialog->findChildren<CWidgetText *>()) {
            if (text->styleType() == 1073)
                message = text->text();
        }
    };
    QCOMPARE(ui()->askOverwriteOriginal(QLatin1String(key)), 3);
    QCOMPARE(answers.seen.size(), 1);
    const Box &box = answers.seen.first();
    QCOMPARE(box.className, QString("NotificationWidget"));
    QCOMPARE(box.buttons, QStringList({"Отмена", "Сохранить как…", "Сохранить в исходный файл"}));
    QCOMPARE(message, QString("Изменения перезапишут оригинальный файл.\n"
                              "Чтобы сохранить копию, используйте кнопку «Сохранить как…»"));

    // Remembered: no box the next time, and the other key still asks.
    QCOMPARE(ui()->askOverwriteOriginal(QLatin1String(key)), 3);
    // Still one box, so the second 3 came from the settings and the queued answer 1 is unused.
    QCOMPARE(answers.seen.size(), 1);
    // This key has nothing stored, so a box appears and takes the remaining answer 1.
    QCOMPARE(ui()->askOverwriteOriginal(QLatin1String("showDialogSaveFile")), 1);
    QCOMPARE(answers.seen.size(), 2);
    // Removes the stored 3 so that it does not affect later calls with this key.
    m_settings->remove(key);
}

// Stands in for the desktop's handler of web addresses.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it must stay a slot that
    // takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

void TestUi::updateAvailable()
{
    UrlSink sink;
    // Without this handler the test would open a real browser.
    QDesktopServices::setUrlHandler("https", &sink, "open");
    // The same box is shown three times: cancelled, accepted and closed. Just the second may open
    // an address, so one entry is expected in the sink.
    Answers answers({1, 2, 0});
    for (int i = 0; i < 3; ++i)
        ui()->showUpdateMessage("1.2.0", "https://example.org/news", "https://example.org/get");
    // Done before the checks, because a failed QCOMPARE leaves the function at once and the
    // handler would then point to a deleted sink.
    QDesktopServices::unsetUrlHandler("https");

    const Box &box = answers.seen.first();
    QCOMPARE(box.title, QString("Доступно обновление!"));
    QCOMPARE(box.icon, QString());
    QCOMPARE(box.buttons, QStringList({"Отмена", "Загрузить", "-"}));
    QCOMPARE(box.message, "Доступна новая версия программы: <b>1.2.0</b><br>Читать "
                              + ui()->linkHtml("https://example.org/news", "о нововведениях"));
    // Only "Загрузить" opens the download page.
    QCOMPARE(sink.urls, QList<QUrl>({QUrl("https://example.org/get")}));
}

void TestUi::dialogLaunchers()
{
    // One answer for each of the four dialogs, in the order of the calls below.
    Answers answers({0, 1, 1, 1});
    ui()->showAboutDialog();
    QCOMPARE(ui()->showSettingsDialog(), 1);
    QCOMPARE(ui()->showSaveDialog(), 1);
    QImage image;
    QCOMPARE(ui()->showNewImageDialog(&image), 1);
    // Answer 1 is not the button that creates a picture, so the caller's image stays null.
    QVERIFY(image.isNull());

    QStringList classes;
    for (const Box &box : answers.seen)
        classes << box.className;
    QCOMPARE(classes, QStringList({"AboutDialog2", "SettingsDialog", "SaveDialog", "NewImageDialog"}));
    QCOMPARE(answers.seen.at(1).title, QString("Настройки"));
    // The dialogs made on the heap are gone with their answer.
    for (int i = 1; i < 4; ++i)
        QVERIFY(!answers.dialogs.at(i));

    // The help button's later opening runs from the event loop.
    Answers later({0});
    // The hook now belongs to later, so the next box is not added to the first list.
    QObject context;
    ui()->showAboutDialogLater(&context);
    // No events have been handled since the call, so an entry here would mean that the box opened
    // at once. QTRY_COMPARE then runs the event loop until it appears.
    QVERIFY(later.seen.isEmpty());
    QTRY_COMPARE(later.seen.size(), 1);
    QCOMPARE(later.seen.first().className, QString("AboutDialog2"));
}

void TestUi::newImageFilled()
{
    // "Создать" in the running dialog fills the caller's picture.
    CDialog::setExecAnswer([](CDialog *dialog) {
        // Emits the button's signal directly, which runs what is connected to it without a mouse
        // event. It waits for the dialog's event loop, as in questionKeys().
        QTimer::singleShot(0, dialog, [dialog] { emit qobject_cast<CButton *>(dialog->button(2))->clicked(); });
        return -1;
    });
    QImage image;
    QCOMPARE(ui()->showNewImageDialog(&image), 2);
    // Nothing was typed in, so this is the size the dialog starts with.
    QCOMPARE(image.size(), QSize(1920, 1080));
}

void TestUi::fileInfoOnlyForExistingFiles()
{
    const QString picture = CApplicaiton::userFolderPath("info.png");
    QImage(2, 2, QImage::Format_RGB32).save(picture);
    // Created without answers, so the dialog is closed with 0.
    Answers answers;
    QString shown;
    answers.onDialog = [&shown](CDialog *dialog) {
        if (auto *info = qobject_cast<FileInfoDialog *>(dialog))
            shown = info->file();
    };
    // A missing file must not bring up a dialog.
    ui()->showFileInfo(picture + ".missing");
    QVERIFY(answers.seen.isEmpty());
    ui()->showFileInfo(picture);
    QCOMPARE(answers.seen.size(), 1);
    QCOMPARE(shown, picture);
}

void TestUi::openImageDialog()
{
    QString patterns;
    // Each pattern is followed by a blank, the last one too, so the expected filter has a blank
    // before the closing bracket.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns += "*." + QString::fromLatin1(format) + " ";
    const QString filter = Ui::openImageFilter();
    QCOMPARE(filter, "Файлы изображений(" + patterns + ")");
    // Would fail if the list of formats were empty, which the comparison above would let pass.
    QVERIFY(filter.contains("*.png "));

    const QString picture = CApplicaiton::userFolderPath("open.png");
    QImage(2, 2, QImage::Format_RGB32).save(picture);
    QString title;
    QStringList filters;
    // Set up before the call below, which does not return until the file dialog is closed. It
    // notes title and filters first and then picks the file.
    WidgetTest::WhenFileDialogShown answer([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        WidgetTest::pickOrCancel(dialog, picture);
    });
    // Both sides are brought to one kind of separator, as the dialog may return either.
    QCOMPARE(native(ui()->getOpenImageFileName()), native(picture));
    QCOMPARE(title, QString("Выбрать изображение..."));
    QCOMPARE(filters.size(), 1);
    QCOMPARE(filters.first().simplified(), filter.simplified());
}

void TestUi::printScalesAndCentres_data()
{
    QTest::addColumn<QSize>("picture");
    // The picture takes the largest size that fits with its proportions kept, and is centred. For
    // 800 x 200 the factors are 400/800 = 0.5 and 300/200 = 1.5; the smaller one gives 400 x 100,
    // with (300 - 100) / 2 = 100 above it.
    QTest::addColumn<QRect>("drawn");

    // A 400 x 300 page.
    QTest::newRow("wider than the page") << QSize(800, 200) << QRect(0, 100, 400, 100);
    // Small pictures grow: the factors are 10 and 5, so 5 gives 200 x 300, with (400 - 200) / 2 =
    // 100 at the left.
    QTest::newRow("small, scaled up") << QSize(40, 60) << QRect(100, 0, 200, 300);
    // Both factors are 10, so the page is filled with no margin.
    QTest::newRow("same proportions") << QSize(40, 30) << QRect(0, 0, 400, 300);
}

void TestUi::printScalesAndCentres()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, drawn);

    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QImage red(picture, QImage::Format_RGB32);
    red.fill(Qt::red);
    {
        // The painter ends with this block, before the page's pixels are read.
        QPainter painter(&page);
        paintPictureOnPage(&painter, page.rect(), red);
    }
    // Inside the rectangle red, outside white; one pixel in from each edge.
    const QRect inner = drawn.adjusted(1, 1, -1, -1);
    // Two opposite corners and the centre: a picture drawn clearly too small or shifted leaves at
    // least one of them white.
    for (QPoint p : {inner.topLeft(), inner.bottomRight(), inner.center()})
        QCOMPARE(page.pixelColor(p), QColor(Qt::red));
    for (QPoint p : {drawn.topLeft() - QPoint(1, 1), drawn.bottomRight() + QPoint(1, 1)}) {
        if (page.rect().contains(p))
            QCOMPARE(page.pixelColor(p), QColor(Qt::white));
    }

    // Nothing for a picture that could not be read.
    QImage empty(400, 300, QImage::Format_RGB32);
    empty.fill(Qt::white);
    // Copied before the painter starts, so later painting does not reach this copy.
    const QImage before = empty;
    QPainter painter(&empty);
    // A null image is 0 x 0, which gives no usable scale, and the page must stay as it was.
    paintPictureOnPage(&painter, empty.rect(), QImage());
    // This painter has no block of its own, so it is ended by hand before the comparison.
    painter.end();
    QCOMPARE(empty, before);
}

void TestUi::printPreviewWindow()
{
    const QString picture = CApplicaiton::userFolderPath("print.png");
    QImage(20, 10, QImage::Format_RGB32).save(picture);
    QString title;
    QSize size;
    // The preview is Qt's own dialog and not a CDialog, so the hook cannot answer it. The call
    // that opens it blocks, but the timer goes on firing in the dialog's event loop and looks for
    // it there.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        // The window is not up yet; the next tick, 20 ms later, tries again.
        if (!preview)
            return;
        // Stopped at the first hit, so that the dialog is closed once.
        poll.stop();
        title = preview->windowTitle();
        size = preview->size();
        // Queued, so the dialog closes after this handler has returned.
        QMetaObject::invokeMethod(preview, "reject", Qt::QueuedConnection);
    });
    poll.start();
    ui()->printPreviewFile(picture);
    QCOMPARE(title, "Просмотр перед печатью " + picture);
    QCOMPARE(size, QSize(800, 600));

    // Without an open picture the document's preview is an empty page.
    title.clear();
    // The same handler serves the second preview. The title was cleared so that the first one
    // cannot pass for it.
    poll.start();
    ui()->printPreviewDocument();
    // With no file the title ends in the blank that otherwise stands before the path.
    QCOMPARE(title, QString("Просмотр перед печатью "));
}

int main(int argc, char **argv)
{
    // Made by hand instead of with QTEST_MAIN, because the tests need the program's own
    // Application class. It must exist before the test object runs.
    Application app(argc, argv);
    QCoreApplication::setApplicationName("TestUi");
    TestUi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui.moc"
