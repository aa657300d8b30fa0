#pragma once

#include <QColor>
#include <QObject>
#include <QString>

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
    void armDayChangeTimer();
    void reportOpenError(const QString &path);

    struct Private;
    Private *d;
};
