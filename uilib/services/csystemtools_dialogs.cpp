// The file dialogs, message boxes and input boxes of the services object.

#include "uilib/services/csystemtools.h"
#include "uilib/services/csystemtools_p.h"
#include "uilib/services/cfiledialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegExp>
#include <QRegExpValidator>
#include <QThread>

#include "uilib/application/capplicaiton.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

namespace {

CApplicaiton *application()
{
    // Null when the program runs under another application class; the helpers below then do
    // without settings and start screen.
    return dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
}

CSettingsStorage *settings()
{
    CApplicaiton *app = application();
    return app ? app->settings() : nullptr;
}

// The folder itself when it exists, else the nearest one above it that does:
// a file dialog takes the last part of a path that is no folder for a file
// name, and a desktop folder that was never made would start it in the home
// folder with "Desktop" typed in as the name.
QString nearestExistingFolder(const QString &path)
{
    // An empty path stays empty and leaves the choice of folder to the dialog.
    if (path.isEmpty())
        return path;
    // Cleaning drops a trailing slash, which would otherwise cost one round that only removes the
    // slash.
    QString folder = QDir::cleanPath(path);
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).path();
        // The root is its own parent, so the climb ends here with no folder found. Normally it
        // stops earlier: a missing /data/music/new gives /data/music when that exists.
        if (above == folder)
            return QString();
        folder = above;
    }
    return folder;
}

QString startFolder(const QString &initialFolderPath)
{
    // A folder named by the caller is passed on as it is, without a check that it exists.
    if (!initialFolderPath.isEmpty())
        return initialFolderPath;
    CSettingsStorage *storage = settings();
    return storage ? nearestExistingFolder(storage->lastOpenFilePath()) : QString();
}

// Only a dialog that started in the remembered folder moves it.
void remember(const QString &chosen, const QString &initialFolderPath)
{
    // A cancelled dialog leaves the remembered folder alone.
    if (chosen.isEmpty() || !initialFolderPath.isEmpty())
        return;
    // This is the folder that holds the choice, for a chosen folder too: both /data/a.txt and
    // /data/music store /data.
    if (CSettingsStorage *storage = settings())
        storage->setLastOpenFilePath(QFileInfo(chosen).absolutePath());
}

// The default button is the last one with text; buttons keep their indexes.
struct ButtonRow
{
    QString texts[3];
    int defaultIndex = 1;

    ButtonRow(const QString &b1, const QString &b2, const QString &b3)
        : texts{b1, b2, b3}
    {
        // With no text at all the box still gets one button. This must come before the default is
        // picked from the texts.
        if (b1.isEmpty() && b2.isEmpty() && b3.isEmpty())
            texts[0] = QStringLiteral("ОК");
        // Texts "A", "" and "C" make buttons 1 and 3, with 3 the default; "A" alone makes button 1
        // the default.
        defaultIndex = !texts[2].isEmpty() ? 3 : !texts[1].isEmpty() ? 2 : 1;
    }

    void addTo(CDialog *dialog) const
    {
        for (int i = 1; i <= 3; ++i) {
            const QString &text = texts[i - 1];
            if (text.isEmpty())
                continue;
            const bool isDefault = i == defaultIndex;
            auto *button = new CButton(isDefault ? 21 : 20);
            // The index given here is the number that callers compare with the box's result, so a
            // skipped empty text must not shift the later ones.
            dialog->addButton(i, button, isDefault, false);
            button->setText(text);
        }
    }
};

// The question both default-program boxes ask; extension comes with its dot.
QString defaultProgramQuestion(const QString &extension, const QString &programName)
{
    // mid(1) drops the dot: ".mp3" is shown as "MP3".
    return QStringLiteral("Программа %1 не используется по умолчанию для открытия файлов \"%2\".  "
                          "Вы хотите выбрать его по умолчанию?")
        .arg(programName, extension.mid(1).toUpper());
}

QString defaultProgramRememberText()
{
    return QStringLiteral("Проверять при каждом запуске.");
}

} // namespace

bool CSystemTools::onGuiThread() const
{
    // Without the program's own application class, the thread this object lives in stands for the
    // GUI thread.
    if (CApplicaiton *app = application())
        return app->isMainThread();
    return QThread::currentThread() == thread();
}

QString CSystemTools::normalizeFileFilter(const QString &filter)
{
    QString result = filter;
    // QFileDialog finds a filter's patterns between ASCII parentheses; with the full-width pair
    // (U+FF08 and U+FF09) it would not see them.
    result.replace(QChar(0xFF08), QLatin1Char('('));
    result.replace(QChar(0xFF09), QLatin1Char(')'));
    return result;
}

QString CSystemTools::getExistingDirectory(QString title, QString initialFolderPath)
{
    // From another thread the method calls itself by name on the object's thread and waits. The
    // test must come first: a blocking queued call to one's own thread would deadlock. The name
    // and argument types must match the declaration, or the call fails at run time and the result
    // stays empty.
    if (!onGuiThread()) {
        QString result;
        QMetaObject::invokeMethod(this, "getExistingDirectory", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(QString, result), Q_ARG(QString, title),
                                  Q_ARG(QString, initialFolderPath));
        return result;
    }
    const QString chosen = CFileDialog::getExistingDirectory(QApplication::activeWindow(), title,
                                                             startFolder(initialFolderPath));
    // Gets the caller's original argument, not the folder actually used, since only an empty one
    // lets the remembered folder move.
    remember(chosen, initialFolderPath);
    return chosen;
}

QString CSystemTools::getSaveFileName(QString title, QString filter, QString candidateName,
                                      QString initialFolderPath)
{
    if (!onGuiThread()) {
        QString result;
        QMetaObject::invokeMethod(this, "getSaveFileName", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(QString, result), Q_ARG(QString, title), Q_ARG(QString, filter),
                                  Q_ARG(QString, candidateName), Q_ARG(QString, initialFolderPath));
        return result;
    }
    QString proposed = startFolder(initialFolderPath);
    // With folder /data and candidate a.txt the dialog gets /data/a.txt, opens in /data and fills
    // in the name.
    if (!candidateName.isEmpty())
        proposed += QDir::separator() + candidateName;
    const QString chosen = CFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposed,
                                                        normalizeFileFilter(filter));
    remember(chosen, initialFolderPath);
    return chosen;
}

QString CSystemTools::getOpenFileName(QString title, QString filter, QString initialFolderPath)
{
    if (!onGuiThread()) {
        QString result;
        QMetaObject::invokeMethod(this, "getOpenFileName", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(QString, result), Q_ARG(QString, title), Q_ARG(QString, filter),
                                  Q_ARG(QString, initialFolderPath));
        return result;
    }
    const QString chosen = CFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                        startFolder(initialFolderPath),
                                                        normalizeFileFilter(filter));
    remember(chosen, initialFolderPath);
    return chosen;
}

QStringList CSystemTools::getOpenFileNames(QString title, QString filter, QString initialFolderPath)
{
    if (!onGuiThread()) {
        QStringList result;
        QMetaObject::invokeMethod(this, "getOpenFileNames", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(QStringList, result), Q_ARG(QString, title),
                                  Q_ARG(QString, filter), Q_ARG(QString, initialFolderPath));
        return result;
    }
    const QStringList chosen = CFileDialog::getOpenFileNames(QApplication::activeWindow(), title,
                                                             startFolder(initialFolderPath),
                                                             normalizeFileFilter(filter));
    // One file is enough to tell the folder, and first() must not be called on an empty list.
    if (!chosen.isEmpty())
        remember(chosen.first(), initialFolderPath);
    return chosen;
}

// The parent of a box: the given widget's window, else the active window
// unless it is the start screen, else the main window, visible or not.
static QWidget *boxParent(QWidget *parent, CWindow *mainWindow)
{
    if (parent)
        return parent->window();
    QWidget *active = QApplication::activeWindow();
    CApplicaiton *app = application();
    // Without the program's application class there is no start screen to rule out, so any active
    // window will do.
    if (active && (!app || active != app->startScreen()))
        return active;
    return mainWindow;
}

// Builds the box, runs it modally and returns the pressed button's index. The check box exists
// only when remember is given; its state is written back whatever button closed the box.
int CSystemTools::messageBox(QString message, QString title, int icnType, QString b1text, QString b2text,
                             QString b3text, bool *remember, QString rememberText, QWidget *parent)
{
    if (!onGuiThread()) {
        int result = 0;
        // The pointers cross threads unchanged. What remember points to stays alive because the
        // caller is blocked until the box is closed.
        QMetaObject::invokeMethod(this, "messageBox", Qt::BlockingQueuedConnection, Q_RETURN_ARG(int, result),
                                  Q_ARG(QString, message), Q_ARG(QString, title), Q_ARG(int, icnType),
                                  Q_ARG(QString, b1text), Q_ARG(QString, b2text), Q_ARG(QString, b3text),
                                  Q_ARG(bool *, remember), Q_ARG(QString, rememberText),
                                  Q_ARG(QWidget *, parent));
        return result;
    }

    QPointer<CDialogMessage> dialog = new CDialogMessage(boxParent(parent, mainWindow()), true);
    dialog->setTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    // The text is not escaped here: callers may pass links and markup, and must escape file names
    // and the like themselves, as reportOpenError does.
    dialog->setText(message);

    // The dialog is a child of its parent and may go with it during exec.
    QPointer<CButton> checkBox;
    if (remember) {
        checkBox = new CButton(15);
        checkBox->setCheckable(true);
        checkBox->setChecked(*remember);
        checkBox->setText(rememberText);
        dialog->addWidget(checkBox, true);
    }
    const Cpalette *theme = CStyle::current();
    // Without a current theme the box simply has no icon.
    dialog->setIconName(theme ? theme->iconPath(icnType) : QString());
    ButtonRow(b1text, b2text, b3text).addTo(dialog);
    // A click on a link goes to the virtual openPath, so a derived class's handling applies here
    // too.
    connect(dialog->messageLabel(), &QLabel::linkActivated, this, [this](const QString &link) { openPath(link); });

    // Comes after the check box, icon and buttons have been added, right before the box is shown.
    dialog->applyStyle();
    int result = dialog->exec(CWindow::CenteredOnParent);
    if (remember) {
        // If the box was destroyed while open, there is no answer to read: *remember keeps its old
        // value and the call counts as cancelled.
        if (checkBox)
            *remember = checkBox->isChecked();
        else
            result = 0;
    }
    // The pointer is null if the parent has already deleted the dialog, and deleting null does
    // nothing.
    delete dialog.data();
    return result;
}

// Works like messageBox, with a line edit in place of the check box. resultText is both the
// initial text and the output.
int CSystemTools::textInputBox(QString message, QString title, QString &resultText,
                               CSystemTools::TextInputType textInputType, int icnType, QString b1text,
                               QString b2text, QString b3text, QString regexp, QWidget *parent)
{
    if (!onGuiThread()) {
        int result = 0;
        // resultText crosses as a reference: a blocking call hands over the arguments themselves,
        // so the GUI thread writes straight into the waiting caller's string.
        QMetaObject::invokeMethod(this, "textInputBox", Qt::BlockingQueuedConnection, Q_RETURN_ARG(int, result),
                                  Q_ARG(QString, message), Q_ARG(QString, title), Q_ARG(QString &, resultText),
                                  Q_ARG(CSystemTools::TextInputType, textInputType), Q_ARG(int, icnType),
                                  Q_ARG(QString, b1text), Q_ARG(QString, b2text), Q_ARG(QString, b3text),
                                  Q_ARG(QString, regexp), Q_ARG(QWidget *, parent));
        return result;
    }

    QPointer<CDialogMessage> dialog = new CDialogMessage(boxParent(parent, mainWindow()), true);
    dialog->setTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    dialog->setText(message);

    const bool password = textInputType == PasswordTextInput || textInputType == NotEmptyPasswordTextInput;
    QPointer<CLinEdit> edit = new CLinEdit(password ? 32 : 29);
    edit->setMaxLength(32767);
    edit->setText(resultText);
    edit->setReadOnly(textInputType == ReadOnlyTextInput);
    if (!regexp.isEmpty())
        edit->setValidator(new QRegExpValidator(QRegExp(regexp, Qt::CaseSensitive, QRegExp::RegExp), edit));
    // The other three types want text, the read-only one included.
    const bool allowEmpty = textInputType == AnyTextInput || textInputType == PasswordTextInput;
    dialog->addWidget(edit, allowEmpty);

    const Cpalette *theme = CStyle::current();
    dialog->setIconName(theme ? theme->iconPath(icnType) : QString());
    ButtonRow(b1text, b2text, b3text).addTo(dialog);
    // The default button exists only once the row has been added. It starts disabled when the
    // initial text is empty, so an empty answer cannot be confirmed right away.
    if (!allowEmpty) {
        if (QWidget *button = dialog->defaultButton())
            button->setEnabled(!resultText.isEmpty());
    }
    connect(dialog->messageLabel(), &QLabel::linkActivated, this, [this](const QString &link) { openPath(link); });

    dialog->applyStyle();
    int result = dialog->exec(CWindow::CenteredOnParent);
    // A destroyed line edit leaves resultText as the caller passed it and turns the result into 0,
    // cancelled.
    if (edit)
        resultText = edit->text();
    else
        result = 0;
    delete dialog.data();
    return result;
}

bool CSystemTools::askDefaultProgram(const QString &extension, const QString &programName, bool *remember)
{
    const QString message = defaultProgramQuestion(extension, programName);
    // "Нет" is button 1 and "Да" button 2, which is also the default as the last one with text.
    // Cancelling gives 0, so it counts as a no.
    return messageBox(message, QString(), 8, QStringLiteral("Нет"), QStringLiteral("Да"), QString(), remember,
                      defaultProgramRememberText())
        == 2;
}

void CSystemTools::suggestDefaultProgram(const QString &extension, const QString &programName,
                                         const QString &learnMoreUrl, bool *remember)
{
    const QString message = defaultProgramQuestion(extension, programName);
    const int result = messageBox(message, QString(), 7, QStringLiteral("Узнать больше"), QStringLiteral("Да"),
                                  QString(), remember, defaultProgramRememberText());
    // Runs after the box has closed, when *remember already holds the user's choice.
    if (result == 1)
        openPath(learnMoreUrl);
}
