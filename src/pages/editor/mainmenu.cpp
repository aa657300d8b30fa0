/*
 * Fills a pop-up it is given with command rows and routes each click to the application, to the Ui
 * or out as a signal. Rows with a hot key are also kept in a map, which serves both the key text
 * beside them and the lookup when a key arrives. The recent files are a sub-menu rebuilt from the
 * application's model; the model's changes start a zero-length timer, so the rebuild runs from the
 * event loop. The labels are set in retranslate(), which has to follow construction.
 */
#include "pages/editor/mainmenu.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/hotkeys.h"
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "app/ui.h"
#include "document/document.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/windows/cwindowmenu.h"

#include <QDir>
#include <QMap>
#include <QTimer>

namespace {

// Application must exist before this is called. The model may be null, and the callers check for
// that.
RecentsModel *recents()
{
    return Application::instance()->recentsModel();
}

Document *currentDocument()
{
    return Application::instance()->document();
}

// Spaces out the combination for display: "Ctrl+Shift+S" becomes "Ctrl + Shift + S".
QString keyText(int id)
{
    QString keys = hotkeyFor(id).keys;
    return keys.replace(QLatin1Char('+'), QLatin1String(" + "));
}

} // namespace

class MainMenu::Private
{
public:
    explicit Private(CWindowMenu *popup)
        : popup(popup)
    {
    }

    CButton *addRow()
    {
        return popup->addButton(1026);
    }

    // Takes the menu as an argument because the recent files' sub-menu gets a separator too.
    void addSeparator(CWindowMenu *menu)
    {
        menu->addWidget(new CDelimiter(1070, Qt::Horizontal));
    }

    // Shows the key and registers the row in one step. A row that skips this, such as flattenItem,
    // has no key text and cannot be reached by handleHotkey().
    void setItemHotkey(CButton *row, int id)
    {
        row->setSubText(keyText(id));
        hotkeyItems.insert(id, row);
    }

    CWindowMenu *popup;
    CButton *newItem = nullptr;
    CButton *openItem = nullptr;
    CButton *saveItem = nullptr;
    CButton *saveAsItem = nullptr;
    CButtonMenuItem *recentItem = nullptr;
    CButton *flattenItem = nullptr;
    CButton *fileInfoItem = nullptr;
    CButton *printItem = nullptr;
    QMap<int, CButton *> hotkeyItems;
    QTimer *refreshTimer = nullptr;
};

// Rows appear in the order they are added, so the order of these calls is the order of the menu.
MainMenu::MainMenu(QObject *parent, CWindowMenu *popup)
    : QObject(parent)
    , d(new Private(popup))
{
    d->newItem = d->addRow();
    d->openItem = d->addRow();
    d->addSeparator(popup);
    d->saveItem = d->addRow();
    d->saveAsItem = d->addRow();
    d->addSeparator(popup);
    d->recentItem = popup->addSubMenu(1027, Qt::RightEdge, Qt::AlignTop);
    d->recentItem->menu()->setStyleType(1000);
    d->flattenItem = d->addRow();
    d->addSeparator(popup);
    d->fileInfoItem = d->addRow();
    d->printItem = d->addRow();

    d->setItemHotkey(d->newItem, HotKey::KI_New);
    d->setItemHotkey(d->openItem, HotKey::KI_Open);
    d->setItemHotkey(d->saveItem, HotKey::KI_Save);
    d->setItemHotkey(d->saveAsItem, HotKey::KI_Save_As);
    d->setItemHotkey(d->fileInfoItem, HotKey::KI_InfoImage);
    d->setItemHotkey(d->printItem, HotKey::KI_Print);

    connect(d->newItem, &CButton::clicked, this, [] { Application::instance()->newImage(); });
    connect(d->openItem, &CButton::clicked, this, [] { Application::instance()->openFile(QString()); });
    // Saving and flattening are passed on as signals, which lets the tool bar settle pending tool
    // changes before anything is written or merged.
    connect(d->saveItem, &CButton::clicked, this, &MainMenu::saveClicked);
    connect(d->saveAsItem, &CButton::clicked, this, &MainMenu::saveAsClicked);
    connect(d->flattenItem, &CButton::clicked, this, &MainMenu::flattenClicked);
    connect(d->fileInfoItem, &CButton::clicked, this, &MainMenu::showFileInfo);
    connect(d->printItem, &CButton::clicked, this, [] {
        if (Ui *ui = Ui::instance())
            ui->printPreviewDocument();
    });
    connect(Application::instance(), &Application::fileChanged, this, &MainMenu::onFileOpened);
    if (SettingsProvider *settings = settingsProvider())
        connect(settings, &SettingsProvider::HotkeysChanged, this, &MainMenu::updateHotkeyTexts);

    rebuildRecentFiles();

    // However many changes the list makes in one pass, it is rebuilt once.
    d->refreshTimer = new QTimer(this);
    // A timeout of 0 fires once control is back in the event loop, and start() on a running timer
    // restarts it: three inserted rows in one pass lead to one rebuild.
    d->refreshTimer->setInterval(0);
    d->refreshTimer->setSingleShot(true);
    connect(d->refreshTimer, &QTimer::timeout, this, &MainMenu::rebuildRecentFiles);
    if (RecentsModel *model = recents()) {
        QTimer *timer = d->refreshTimer;
        const auto refresh = [timer] { timer->start(); };
        connect(model, &QAbstractItemModel::modelReset, timer, refresh);
        connect(model, &QAbstractItemModel::rowsInserted, timer, refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, timer, refresh);
        connect(model, &QAbstractItemModel::rowsMoved, timer, refresh);
    }
}

MainMenu::~MainMenu() = default;

// Some ids, such as KI_InfoImage, are claimed by the footer as well, so a caller that stops at the
// first true runs the command once.
bool MainMenu::handleHotkey(int id)
{
    CButton *row = d->hotkeyItems.value(id);
    if (!row)
        return false;
    if (row->isEnabled())
        emit row->clicked();
    return true;
}

// Besides greying the row, this decides whether its hot key acts, since handleHotkey() looks at
// the same state.
void MainMenu::setSaveEnabled(bool enabled)
{
    d->saveItem->setEnabled(enabled);
}

void MainMenu::setSaveAsEnabled(bool enabled)
{
    d->saveAsItem->setEnabled(enabled);
}

void MainMenu::setFlattenEnabled(bool enabled)
{
    d->flattenItem->setEnabled(enabled);
}

void MainMenu::retranslate()
{
    d->newItem->setText(QStringLiteral("Новый файл"));
    d->openItem->setText(QStringLiteral("Открыть файл…"));
    d->saveItem->setText(QStringLiteral("Сохранить"));
    d->saveAsItem->setText(QStringLiteral("Сохранить как…"));
    d->recentItem->setText(QStringLiteral("Последние файлы"));
    d->flattenItem->setText(QStringLiteral("Объединить слои"));
    d->fileInfoItem->setText(QStringLiteral("Свойства файла"));
    d->printItem->setText(QStringLiteral("Печать…"));
    // The row that clears the history gets its text during the rebuild, so new labels need a new
    // list.
    rebuildRecentFiles();
}

void MainMenu::updateHotkeyTexts()
{
    for (auto row = d->hotkeyItems.cbegin(); row != d->hotkeyItems.cend(); ++row)
        row.value()->setSubText(keyText(row.key()));
}

void MainMenu::rebuildRecentFiles()
{
    // The old rows go first; without this each rebuild would add the whole list again below them.
    d->recentItem->clearMenu();
    RecentsModel *model = recents();
    const QList<QFileInfo> files = model ? model->files() : QList<QFileInfo>();
    CWindowMenu *menu = d->recentItem->menu();
    for (const QFileInfo &file : files) {
        CButton *row = menu->addButton(1026);
        row->setText(file.fileName());
        // The click comes after this loop has ended, so the slot captures its own copy of the
        // path.
        const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
        row->setToolTip(path);
        // Queued: opening a picture rebuilds this list, row included.
        connect(row, &CButton::clicked, this, [path] { Application::instance()->openFile(path); },
                Qt::QueuedConnection);
    }
    d->recentItem->setEnabled(!files.isEmpty());
    if (files.isEmpty())
        return;
    d->addSeparator(menu);
    CButton *clear = menu->addButton(1026);
    clear->setText(QStringLiteral("Очистить историю"));
    // The model cannot be null here, as an empty list has returned already. The call need not be
    // queued: the model's signals just start the timer, so this row outlives its own click.
    connect(clear, &CButton::clicked, this, [model] { model->clear(true); });
}

// Sets a first state for the new picture. The tool bar works out the save rows again when the menu
// opens, where collage mode counts too.
void MainMenu::onFileOpened()
{
    Document *document = currentDocument();
    d->saveItem->setEnabled(document && document->isModified());
    d->saveAsItem->setEnabled(true);
    d->fileInfoItem->setEnabled(true);
    d->printItem->setEnabled(true);
}

void MainMenu::showFileInfo()
{
    Document *document = currentDocument();
    Ui *ui = Ui::instance();
    if (document && ui)
        ui->showFileInfo(document->filePath());
}
