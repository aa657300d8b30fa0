/*
 * Turns the editor's questions and errors into rich text and hands them to the inherited message
 * box, then reads its number: 0 for a box closed unanswered, 2 for the second button. Text from
 * outside must pass plain() or nativePath() before it is joined to a message, because
 * richMessage() and headingHtml() insert what they get unescaped. The dialogs and print previews
 * run modally over mainWindow(). initStyle() puts the editor's theme in place before the library's
 * own style start-up.
 */
#include "app/ui.h"

#include "app/documentpicture.h"
#include "app/imagefilereader.h"
#include "app/mainwindow.h"
#include "app/printpicture.h"
#include "app/resolution.h"
#include "app/theme/editortheme.h"
#include "dialogs/aboutdialog2.h"
#include "dialogs/fileinfodialog.h"
#include "dialogs/newimagedialog.h"
#include "dialogs/save/savedialog.h"
#include "dialogs/settingsdialog.h"
#include "toolpanels/widgets/notificationwidget.h"
#include "uilib/application/capplicaiton.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

namespace {

// A title the box shows as it is; an empty one would become the program's name.
const QString boxTitle = QStringLiteral(" ");

enum Icon { NoIcon = 0, ErrorIcon = 6, QuestionIcon = 8 };

// Outside text (paths, error texts) goes into rich text as it reads.
QString plain(const QString &text)
{
    // Escaping leaves line breaks alone; richMessage() converts them later. Escaping a text twice
    // would show the entities to the user.
    return text.toHtmlEscaped();
}

QString nativePath(const QString &path)
{
    return plain(QDir::toNativeSeparators(path));
}

// A text of lines: the first is the heading, the rest the body.
QString splitMessage(const QString &text)
{
    // split() gives at least one element even for an empty text, so takeFirst() has something to
    // take. A text of three lines gives a heading and a body of two.
    QStringList lines = text.split(QLatin1Char('\n'));
    const QString heading = lines.takeFirst();
    return Ui::richMessage(lines.join(QLatin1Char('\n')), heading);
}

QString spacer(int pixels, const char *content)
{
    // The font size sets the height of the blank line, which makes the gap in pixels. The content
    // is markup and goes in unescaped.
    return QStringLiteral("<span style='font-size:%1px;'>%2</span>").arg(pixels).arg(QLatin1String(content));
}

} // namespace

class Ui::Private
{
};

Ui::Ui(QObject *parent)
    : CSystemTools(parent)
    , d(new Private)
{
}

Ui::~Ui() = default;

Ui *Ui::instance()
{
    return dynamic_cast<Ui *>(CSystemTools::instance());
}

void Ui::initStyle()
{
    // The order matters: the library's style start-up is to run with the editor's theme already in
    // place.
    installEditorTheme(this);
    CSystemTools::initStyle();
}

CWindow *Ui::createMainWindowWidget()
{
    return new MainWindow;
}

void Ui::showUpdateMessage(const QString &version, const QString &notesUrl, const QString &downloadUrl)
{
    showUpdateAvailable(version, notesUrl, downloadUrl);
}

QString Ui::headingHtml(const QString &text)
{
    // The text goes in with the last arg(), so a percent sign and digit inside it, as in a file
    // name, is not taken for a place marker.
    return QStringLiteral("<span style='font-size:%1px; font-weight:%2;'>%3</span>").arg(16).arg(600).arg(text);
}

QString Ui::richMessage(const QString &body, const QString &heading)
{
    // A heading of a single space counts as none, like an empty one.
    const QString title = heading == QLatin1String(" ") ? QString() : heading;
    QString html;
    // When one part is empty, the other takes the heading's style, so a body alone is shown bold.
    // The closing spacer is added in both cases.
    if (!title.isEmpty() && !body.isEmpty())
        html = headingHtml(title) + spacer(9, "<br>&nbsp;<br>") + body + spacer(5, "<br>&nbsp;");
    else
        html = headingHtml(title.isEmpty() ? body : title) + spacer(5, "<br>&nbsp;");
    // Done last, over the joined text, so line breaks in the heading and in the body are both
    // converted.
    return html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QString Ui::openImageFilter()
{
    QString patterns;
    // The list depends on the image plugins present at run time. Formats png and jpg would give
    // "*.png *.jpg " between the brackets.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        patterns += QStringLiteral("*.") + QString::fromLatin1(format) + QLatin1Char(' ');
    return QStringLiteral("Файлы изображений(") + patterns + QLatin1Char(')');
}

int Ui::ask(const QString &message, const QString &no, const QString &yes)
{
    // The order of the buttons is a contract: the callers take 2 for yes, so swapping the two
    // would reverse their answers.
    return messageBox(message, boxTitle, QuestionIcon, no, yes);
}

void Ui::showError(const QString &heading, const QString &body)
{
    messageBox(richMessage(body, heading), boxTitle, ErrorIcon, QStringLiteral("OK"));
}

bool Ui::askMergeForCollage(bool *cancelled)
{
    const int answer = ask(richMessage(QString(), QStringLiteral("Вы действительно хотите объединить слои и создать коллаж?")),
                           QStringLiteral("Нет"), QStringLiteral("Да"));
    // Both closing the box and the first button return false, and just this flag tells them apart:
    // 0 sets it, 1 and 2 clear it. A caller that needs no difference may pass null.
    if (cancelled)
        *cancelled = answer == 0;
    return answer == 2;
}

bool Ui::confirmDeleteFile(const QString &path)
{
    // The path is joined after a line break, so splitMessage() puts it in the body under the
    // question, with the first word as heading.
    const QString text = QStringLiteral("Внимание!\nВы уверены, что хотите удалить этот файл?") + QLatin1Char('\n')
                         + nativePath(path);
    return ask(splitMessage(text), QStringLiteral("Нет"), QStringLiteral("Да")) == 2;
}

bool Ui::askBlurWithObjects(bool *cancelled)
{
    const QString text = QStringLiteral(
        "Существуют объекты (надписи, стикеры и т.д.), которые не сглаживаются.\n"
        "Если вы хотите размыть изображение, содержащее такие объекты, рекомендуется\n"
        "сгладить изображение. В противном случае можно размыть ТОЛЬКО фон.");
    // Here false has two meanings: blur the background alone, or do nothing because the box was
    // closed. The caller has to read the flag before it acts on false.
    const int answer = ask(splitMessage(text), QStringLiteral("РАЗМЫТЬ ТОЛЬКО ФОН"), QStringLiteral("ОБЪЕДИНИТЬ СЛОИ"));
    if (cancelled)
        *cancelled = answer == 0;
    return answer == 2;
}

bool Ui::confirmOverwriteFile(const QString &path)
{
    return ask(richMessage(nativePath(path), QStringLiteral("Перезаписать существующий файл?")), QStringLiteral("Нет"),
               QStringLiteral("Да, перезаписать"))
        == 2;
}

bool Ui::confirmResetChanges()
{
    return ask(richMessage(QString(), QStringLiteral("Все внесённые изменения будут сброшены. Продолжить?")),
               QStringLiteral("Нет"), QStringLiteral("Да"))
        == 2;
}

bool Ui::confirmResetSettings()
{
    const QString text = QStringLiteral("Вы уверены, что хотите сбросить настройки?\n"
                                        "Обратите внимание, что все несохраненные изменения будут потеряны.");
    return ask(splitMessage(text), QStringLiteral("Нет"), QStringLiteral("Да")) == 2;
}

bool Ui::askSaveChanges(bool *cancelled)
{
    const int answer = ask(richMessage(QString(), QStringLiteral("Некоторые ваши изменения ещё не сохранены. Сохранить их сейчас?")),
                           QStringLiteral("Нет"), QStringLiteral("Да"));
    if (cancelled)
        *cancelled = answer == 0;
    return answer == 2;
}

bool Ui::askSaveBeforeExit(bool *answered)
{
    const int answer = ask(richMessage(QString(), QStringLiteral("Сохранить файл изображения перед выходом из программы?")),
                           QStringLiteral("Закрыть без сохранения"), QStringLiteral("Сохранить и выйти"));
    // Closing without saving gives true here with a false result, while a closed box gives false
    // for both, so the caller can stay in the program.
    if (answered)
        *answered = answer != 0;
    return answer == 2;
}

int Ui::askOverwriteOriginal(QLatin1String key)
{
    // ask() has room for two buttons, so the three choices go to NotificationWidget. The results
    // follow the order of the button texts, which therefore must not be rearranged alone.
    return NotificationWidget::askRemembered(
        mainWindow(),
        QStringLiteral("Изменения перезапишут оригинальный файл.") + QLatin1Char('\n')
            + QStringLiteral("Чтобы сохранить копию, используйте кнопку «Сохранить как…»"),
        QStringLiteral("Отмена"), QStringLiteral("Сохранить как…"), QStringLiteral("Сохранить в исходный файл"), key,
        QStringLiteral("Больше не показывать"));
}

void Ui::showCreateFolderError(const QString &path)
{
    showError(QStringLiteral("Не удалось создать папку:"), nativePath(path));
}

void Ui::showDeleteFileError(const QString &text)
{
    showError(QStringLiteral("Не удалось удалить указанный файл. Ошибка:"), plain(text));
}

void Ui::showFileNotFound(const QString &path)
{
    showError(QStringLiteral("Указанный файл не найден:"), nativePath(path));
}

void Ui::showFileChanged(const QString &path)
{
    showError(QStringLiteral("Указанный файл изменился на диске:"), nativePath(path));
}

void Ui::showFileReplacedByFolder(const QString &path)
{
    showError(QStringLiteral("На месте указанного файла теперь папка:"), nativePath(path));
}

void Ui::showOpenFileError(const QString &path)
{
    QString body = nativePath(path);
    // A picture refused for its size is not damaged: the user is told why.
    const QSize large = ImageFileReader::sizeOverLimit(path);
    // An invalid size means there is no excess to report, and the message then holds just the
    // path.
    if (large.isValid())
        body += QLatin1Char('\n') + plain(ImageFileReader::overLimitText(large));
    showError(QStringLiteral("Не удалось открыть указанный файл:"), body);
}

void Ui::showSaveFileError(const QString &text)
{
    showError(QStringLiteral("Не удалось сохранить файл:"), plain(text));
}

void Ui::showSaveRenderError()
{
    showSaveFileError(QStringLiteral("Изображение пусто, или для него не хватило памяти."));
}

void Ui::showCreateImageError(const QSize &size)
{
    showError(QStringLiteral("Недостаточно памяти, чтобы создать изображение такого размера:"),
              plain(sizeText(Resolution::fromSize(size))));
}

void Ui::showOpenGlWarning()
{
    // With an empty body, both lines become the heading, and the line break between them is still
    // converted.
    showError(QStringLiteral("Версия OpenGL 1.2 не поддерживается.\nНекоторые функции будут недоступны"), QString());
}

void Ui::showAboutDialog()
{
    AboutDialog2 dialog(mainWindow());
    dialog.exec(CWindow::CenteredOnParent);
}

void Ui::showAboutDialogLater(QObject *context)
{
    // A zero delay runs the dialog from the event loop, after the current handler has returned. If
    // context is destroyed first, the call is dropped; this object is captured as well and must
    // live until then.
    QTimer::singleShot(0, context, [this] { showAboutDialog(); });
}

int Ui::showSettingsDialog()
{
    auto *dialog = new SettingsDialog(mainWindow());
    // Has to come before exec(), which returns only when the dialog is closed.
    dialog->updateTexts();
    return dialog->exec(CWindow::CenteredOnParent);
}

void Ui::openUpdatePage()
{
    // With an application object of another class there is no address to ask for, and nothing
    // happens.
    if (auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance()))
        openPath(app->upgradeUrl());
}

int Ui::showNewImageDialog(QImage *image)
{
    // The dialog gets the caller's pointer, so the image has to stay alive until exec() returns.
    auto *dialog = new NewImageDialog(image, mainWindow());
    dialog->updateTexts();
    return dialog->exec(CWindow::CenteredOnParent);
}

int Ui::showSaveDialog()
{
    auto *dialog = new SaveDialog(mainWindow());
    dialog->updateTexts();
    return dialog->exec(CWindow::CenteredOnParent);
}

void Ui::showFileInfo(const QString &path)
{
    // A file that is gone is passed over silently, without an error box.
    if (!QFile::exists(path))
        return;
    FileInfoDialog dialog(mainWindow());
    dialog.setFile(path);
    dialog.exec(CWindow::CenteredOnParent);
}

QString Ui::getOpenImageFileName()
{
    return getOpenFileName(QStringLiteral("Выбрать изображение..."), openImageFilter(), QString());
}

void Ui::printPreviewFile(const QString &path)
{
    printPreview(QStringLiteral("Просмотр перед печатью ") + path, ImageFileReader::read(path));
}

void Ui::printPreviewDocument()
{
    // The local copy keeps the picture alive for the whole preview, which holds a reference to it.
    const DocumentPicture document = openDocumentPicture();
    printPreview(QStringLiteral("Просмотр перед печатью ") + document.filePath, document.picture);
}

void Ui::printPreview(const QString &title, const QImage &picture)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    auto *preview = new QPrintPreviewDialog(&printer, mainWindow());
    preview->setWindowTitle(title);
    preview->resize(800, 600);
    // Painting can be requested again, for example after a change of page settings, so the size is
    // read from the printer each time. Capturing the picture by reference works because the
    // preview is deleted before this method returns.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [&picture](QPrinter *target) {
        QPainter painter(target);
        paintPictureOnPage(&painter, QRect(0, 0, target->width(), target->height()), picture);
    });
    preview->exec();
    // The preview holds the address of the local printer, so it must go first. Left to its parent,
    // it would outlive the printer.
    delete preview;
}

void Ui::showUpdateAvailable(const QString &version, const QString &notesUrl, const QString &downloadUrl)
{
    // arg() applies to the first literal alone, before the link is joined, so percent codes in the
    // address are left untouched.
    const QString message = QStringLiteral("Доступна новая версия программы: <b>%1</b>").arg(plain(version))
                            + QStringLiteral("<br>") + QStringLiteral("Читать") + QLatin1Char(' ')
                            + linkHtml(notesUrl, QStringLiteral("о нововведениях"));
    // A real title goes with NoIcon, because setupMessageBox() shows the title bar for a box
    // without an icon.
    const int answer = messageBox(message, QStringLiteral("Доступно обновление!"), NoIcon, QStringLiteral("Отмена"),
                                  QStringLiteral("Загрузить"));
    // Cancelling and closing the box both end here without opening anything.
    if (answer == 2)
        openPath(downloadUrl);
}
