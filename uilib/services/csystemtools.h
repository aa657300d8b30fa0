#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CResourceCache;
class CStyle;
class CWindow;
class HoverLeaveWorkaround;
class QDateTime;
class QWidget;

// The process-wide services object: the style registry, the shared pixmap
// cache, opening files and addresses, the day change and the hover state
// under top-level windows. The program derives its own class from it and
// hands it out through CApplicaiton::createSystemTools.
class CSystemTools : public QObject
{
    Q_OBJECT

public:
    enum TextInputType {
        AnyTextInput = 0,
        NotEmptyTextInput = 1,
        PasswordTextInput = 2,
        NotEmptyPasswordTextInput = 3,
        ReadOnlyTextInput = 4
    };
    Q_ENUM(TextInputType)

    explicit CSystemTools(QObject *parent = nullptr);
    ~CSystemTools() override;

    // The running application's services object, made on first use.
    static CSystemTools *instance();

    CStyle *style() const;
    // Shared by drop shadows and edge shadows; made on first use, 50 MiB.
    CResourceCache *resourceCache();
    HoverLeaveWorkaround *hoverLeaveWorkaround() const;

    bool showInFolder(const QString &path);
    // flags: 1 no underline, 2 bold, 4 italic. An invalid colour takes the
    // theme's link colour.
    QString linkHtml(const QString &url, const QString &text, int flags = 0,
                     const QColor &color = QColor()) const;
    QWidget *widgetUnderCursor() const;

    // Time until the next day's 00:01 local time, when currentDayChanged fires.
    static qint64 msecsUntilDayChange(const QDateTime &now);

    // Dialogs and boxes may be called from any thread: from another one they
    // run on the GUI thread while the caller waits. Without an initial folder
    // the file dialogs start in the remembered one and remember the choice.
    Q_INVOKABLE QString getExistingDirectory(QString title, QString initialFolderPath = QString());
    Q_INVOKABLE QString getSaveFileName(QString title, QString filter, QString candidateName = QString(),
                                        QString initialFolderPath = QString());
    Q_INVOKABLE QString getOpenFileName(QString title, QString filter, QString initialFolderPath = QString());
    Q_INVOKABLE QStringList getOpenFileNames(QString title, QString filter,
                                             QString initialFolderPath = QString());
    // The pressed button's index (1 to 3), or 0 when cancelled.
    Q_INVOKABLE int messageBox(QString message, QString title = QString(), int icnType = 7,
                               QString b1text = QString(), QString b2text = QString(),
                               QString b3text = QString(), bool *remember = nullptr,
                               QString rememberText = QString(), QWidget *parent = nullptr);
    // resultText gets the typed text whatever button closed the box.
    Q_INVOKABLE int textInputBox(QString message, QString title, QString &resultText,
                                 CSystemTools::TextInputType textInputType, int icnType = 7,
                                 QString b1text = QString(), QString b2text = QString(),
                                 QString b3text = QString(), QString regexp = QString(),
                                 QWidget *parent = nullptr);
    virtual bool askDefaultProgram(const QString &extension, const QString &programName, bool *remember);
    virtual void suggestDefaultProgram(const QString &extension, const QString &programName,
                                       const QString &learnMoreUrl, bool *remember);
    // Full-width parentheses become ASCII ones.
    static QString normalizeFileFilter(const QString &filter);

    // Makes and registers the main window once, and hands it to the start screen.
    void createMainWindow();
    CWindow *mainWindow() const;
    // Runs action once the user is idle in the main window: active, not being
    // moved or resized, and no modal or pop-up window open; asks again every ms.
    void startNotAnnoyingMessageTimer(const QString &name, int ms, std::function<void()> action);

    // Sets up the theme; the application calls it once, right after creation.
    virtual void initStyle();
    virtual int defaultShadowType();
    virtual void showUpdateMessage(const QString &version, const QString &notesUrl,
                                   const QString &downloadUrl);
    virtual bool openPath(const QString &path);
    // The program's main window; the base has none.
    virtual CWindow *createMainWindowWidget();

signals:
    void linkOpened(QString url);
    void shellExecuteFailed(QString url, int resultCode);
    void mainWindowCreated(CWindow *mainWindow);
    void mainWindowShowedFirstTimeEver();
    void mainWindowShowedFirstTimeInCurrentSession();
    void currentDayChanged();

private:
    void onMainWindowShowed();
    bool onGuiThread() const;
    void armDayChangeTimer();
    void reportOpenError(const QString &path);

    struct Private;
    Private *d;
};
