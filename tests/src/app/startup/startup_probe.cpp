// The editor's start-up with a window onto it, for the start-up tests: runs
// the same sequence as the program and reports on stdout, one line each,
// what a user would see. Commands come on stdin, one a line:
//   hide                 hides the main window ("hidden" once the focus left it)
//   screenshot <path>    grabs the main window into a PNG file
//   close                closes the main window as its close button does
//   open                 clicks the start page's open button; the file dialog
//                        that shows is reported ("file dialog ...") and cancelled
// The crash reporter's clock reads PROBE_NOW (ISO local time) when it is set;
// with PROBE_NO_OPENGL=1 the filter engine cannot be made. The update check
// asks a port on this machine where nothing listens.
#include "app/application.h"
#include "app/crash/crashreportergate.h"
#include "app/mainwindow.h"
#include "app/splash/splashprogressbar.h"
#include "app/startup.h"
#include "canvas/gl/openglcontext.h"
#include "app/ui.h"
#include "app/update/updateservice.h"
#include "pages/home/homepage.h"
#include "pages/home/mainhomewidget.h"
#include "platform/crashkit.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/ctitlebar.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

#include <cstdio>
#include <stdexcept>

namespace {

// UTF-8 whatever the locale: the dialogs' texts are Russian.
void report(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// A click as the window system delivers it, queued like a person's.
void click(QWidget *widget)
{
    QWidget *window = widget->window();
    const QPoint local = widget->mapTo(window, widget->rect().center());
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    QWindowSystemInterface::handleMouseEvent(window->windowHandle(), local, global, Qt::NoButton, Qt::NoButton,
                                             QEvent::MouseMove);
    QWindowSystemInterface::handleMouseEvent(window->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
}

// The dialog's list of the files in its folder as its detail view shows
// them (through the dialog's proxy model, when it has one): name, size and
// date, separated by tabs.
QStringList fileRows(QFileDialog *dialog)
{
    QStringList rows;
    auto *model = dialog->findChild<QFileSystemModel *>();
    if (!model)
        return rows;
    QAbstractProxyModel *proxy = dialog->proxyModel();
    const QAbstractItemModel *shown = proxy ? static_cast<QAbstractItemModel *>(proxy) : model;
    const QModelIndex source = model->index(dialog->directory().absolutePath());
    const QModelIndex folder = proxy ? proxy->mapFromSource(source) : source;
    for (int row = 0; row < shown->rowCount(folder); ++row) {
        const QModelIndex file = shown->index(row, 0, folder);
        if (model->isDir(proxy ? proxy->mapToSource(file) : file))
            continue;
        QStringList columns;
        for (int column = 0; column < 4; ++column) {
            if (column != 2)
                columns << file.sibling(row, column).data().toString();
        }
        rows << columns.join(QLatin1Char('\t'));
    }
    return rows;
}

// Whether the dialog lists every picture of its folder yet: its model reads
// the folder on a thread of its own.
bool listsItsPictures(QFileDialog *dialog)
{
    const QStringList pictures = dialog->directory().entryList({QStringLiteral("*.png")}, QDir::Files);
    return fileRows(dialog).size() >= pictures.size();
}

// What a user reads in a file dialog: its name field, then its labels and
// buttons (without their mnemonics) in the order they were made.
QString fileDialogReport(QFileDialog *dialog)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QStringList texts;
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text().remove(QLatin1Char('&'));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text().remove(QLatin1Char('&'));
    }
    texts.removeAll(QString());
    return QStringLiteral("file dialog name=[%1] folder=[%2] files=[%3] texts=%4")
        .arg(name ? name->text() : QStringLiteral("none"), dialog->directory().absolutePath(),
             fileRows(dialog).join(QLatin1Char('|')), texts.join(QLatin1Char('|')));
}

QString pageName(QWidget *page)
{
    return page ? QString::fromLatin1(page->metaObject()->className()) : QStringLiteral("none");
}

// Watches the start screen, the main window and its page stack.
class Probe : public QObject
{
public:
    explicit Probe(Application *app)
        : m_app(app)
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start();
        connect(app, &Application::openGallery, this, [](const QString &path) { report("gallery " + path); });
        m_input.open(stdin, QIODevice::ReadOnly);
        m_commands = new QSocketNotifier(0, QSocketNotifier::Read, this);
        connect(m_commands, &QSocketNotifier::activated, this, [this] { command(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate)
            report(QStringLiteral("window active"));
        return false;
    }

private:
    void poll()
    {
        if (!m_started) {
            // The start-up has connected its own exit handler by now; this one runs after it.
            m_started = true;
            report(CrashKit::isInstalled() ? "reporter installed" : "reporter not installed");
            CSettingsStorage *settings = m_app->settings();
            connect(m_app, &QObject::destroyed, [settings] {
                const QVariant firstRun = settings->value(QStringLiteral("FirstRun"));
                report(QStringLiteral("teardown reporter=%1 firstRun=%2")
                           .arg(CrashKit::isInstalled() ? "installed" : "removed",
                                firstRun.isValid() ? firstRun.toString() : QStringLiteral("absent")));
            });
        }
        if (m_app->isStartScreenVisible()) {
            if (!m_splashSeen) {
                m_splashSeen = true;
                report(QStringLiteral("splash shown"));
            }
            auto *bar = m_app->startScreen()->findChild<SplashProgressBar *>();
            const double place = bar ? bar->animation()->currentValue().toDouble() : -1;
            if (bar && !m_barMoving && m_barPlace >= 0 && place != m_barPlace) {
                m_barMoving = true;
                report(QStringLiteral("splash bar moving"));
                const QString shot = qEnvironmentVariable("PROBE_SPLASH_SHOT");
                if (!shot.isEmpty())
                    m_app->startScreen()->grab().save(shot);
            }
            m_barPlace = place;
        } else if (m_splashSeen && !m_splashGone) {
            m_splashGone = true;
            report(QStringLiteral("splash gone"));
        }
        auto *window = qobject_cast<MainWindow *>(Ui::instance() ? Ui::instance()->mainWindow() : nullptr);
        if (window && !m_window) {
            m_window = window;
            window->installEventFilter(this);
            connect(window->pageStack(), &QStackedWidget::currentChanged, this,
                    [window] { report("page " + pageName(window->pageStack()->currentWidget())); });
        }
        runPending();
        reportFileDialog();
        reportHidden();
        if (m_window && m_window->isVisible() && !m_shown) {
            m_shown = true;
            report(QStringLiteral("main window shown page=%1 title=%2")
                       .arg(pageName(m_window->pageStack()->currentWidget()),
                            m_window->titleBar()->titleLabel()->text()));
        }
    }

    // Runs in the dialog's own event loop, from the poll.
    void reportFileDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed()
                && listsItsPictures(dialog)) {
                report(fileDialogReport(dialog));
                dialog->reject();
                return;
            }
        }
    }

    // Hidden once the window system has taken the focus from the window too:
    // a window shown again before that does not get the focus back.
    void reportHidden()
    {
        if (!m_hiding || (m_window && QGuiApplication::focusWindow() == m_window->windowHandle()))
            return;
        m_hiding = false;
        report(QStringLiteral("hidden"));
    }

    void command()
    {
        const QString line = QString::fromUtf8(m_input.readLine()).trimmed();
        if (line.isEmpty() && m_input.atEnd()) {
            m_commands->setEnabled(false);
            return;
        }
        m_pending << line;
        runPending();
    }

    // Commands stand for user input, which the start-up's own event pumping
    // leaves waiting: they run only once the event loop runs.
    void runPending()
    {
        while (!m_pending.isEmpty() && QThread::currentThread()->loopLevel() > 0)
            run(m_pending.takeFirst());
    }

    void run(const QString &line)
    {
        if (!m_window)
            return report(QStringLiteral("no window"));
        if (line == QLatin1String("hide")) {
            m_window->hide();
            m_hiding = true;
            reportHidden();
        } else if (line.startsWith(QLatin1String("screenshot "))) {
            const bool saved = m_window->grab().save(line.mid(11));
            report(saved ? "screenshot saved" : "screenshot failed");
        } else if (line == QLatin1String("open")) {
            auto *home = qobject_cast<HomePage *>(m_window->pageStack()->currentWidget());
            if (!home)
                return report(QStringLiteral("not on the start page"));
            click(home->dropArea()->buttons().at(0));
        } else if (line == QLatin1String("close")) {
            report(m_window->close() ? "closed" : "close refused");
        }
    }

    Application *m_app;
    QTimer m_poll;
    QFile m_input;
    QSocketNotifier *m_commands = nullptr;
    QStringList m_pending;
    QPointer<MainWindow> m_window;
    bool m_started = false;
    bool m_splashSeen = false;
    bool m_splashGone = false;
    bool m_barMoving = false;
    double m_barPlace = -1;
    bool m_shown = false;
    bool m_hiding = false;
};

// The program's application object, whose filter engine can be made to fail.
class ProbeApplication : public Application
{
public:
    using Application::Application;

protected:
    OpenGLContext *createOpenGLContext() override
    {
        if (qEnvironmentVariableIntValue("PROBE_NO_OPENGL") == 1)
            throw std::runtime_error("no OpenGL");
        return Application::createOpenGLContext();
    }
};

} // namespace

int main(int argc, char **argv)
{
    const QString now = qEnvironmentVariable("PROBE_NOW");
    if (!now.isEmpty()) {
        const QDateTime clock = QDateTime::fromString(now, Qt::ISODate);
        CrashReporterGate::setClock([clock] { return clock; });
    }
    // Nothing leaves the machine: the update check finds no service.
    UpdateService::setAddress(QStringLiteral("http://127.0.0.1:9/check.php"));
    prepareStartUp();
    ProbeApplication app(argc, argv);
    Probe *probe = new Probe(&app);
    const int code = startUp(app);
    delete probe;
    return code;
}
