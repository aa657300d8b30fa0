/*
 * Puts two panels side by side and passes the clicks of the left one's buttons on as the page's
 * own signals. The panels are made once in the constructor and are owned by the page as its
 * children, so the pointers handed out stay valid as long as the page does.
 */
#include "pages/home/homepage.h"

#include "app/splash/splashprogressbar.h"
#include "pages/home/latestfileswidget.h"
#include "pages/home/mainhomewidget.h"
#include "uilib/widgets/cbutton.h"

#include <QBoxLayout>

class HomePage::Private
{
public:
    MainHomeWidget *dropArea = nullptr;
    LatestFilesWidget *recentFiles = nullptr;
};

HomePage::HomePage(QWidget *parent)
    : CPanel(1006, parent)
    , d(new Private)
{
    // A widget holds one layout, so a row the base class has already installed is reused with its
    // own margins.
    auto *row = qobject_cast<QHBoxLayout *>(layout());
    if (!row) {
        row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
    }
    d->dropArea = new MainHomeWidget(this);
    row->addWidget(d->dropArea, 0);
    SplashProgressBar::keepAlive();
    d->recentFiles = new LatestFilesWidget(this);
    row->addWidget(d->recentFiles, 0);

    const QVector<CButton *> buttons = d->dropArea->buttons();
    // The buttons carry no names here: each index must match the order in which the drop area
    // makes them.
    connect(buttons.at(0), &CButton::clicked, this, &HomePage::openFileClicked);
    connect(buttons.at(1), &CButton::clicked, this, &HomePage::newFileClicked);
    connect(buttons.at(2), &CButton::clicked, this, &HomePage::openGalleryClicked);
    connect(buttons.at(3), &CButton::clicked, this, &HomePage::createFromClipboardClicked);
}

HomePage::~HomePage() = default;

void HomePage::retranslate()
{
    d->dropArea->retranslate();
    d->recentFiles->retranslate();
}

MainHomeWidget *HomePage::dropArea() const
{
    return d->dropArea;
}

LatestFilesWidget *HomePage::recentFiles() const
{
    return d->recentFiles;
}
