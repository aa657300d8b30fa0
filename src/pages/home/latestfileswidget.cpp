/*
 * Reads the recent files once, in the constructor, and builds a scrolling column with a card for
 * each of them. A click on a card goes to the application with the card's path; its deleted signal
 * goes to forget(), which updates the shared model first and the panel after it.
 */
#include "pages/home/latestfileswidget.h"

#include "app/application.h"
#include "app/recentsmodel.h"
#include "pages/home/projectcardwidget.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QPointer>

class LatestFilesWidget::Private
{
public:
    CWidgetText *title = nullptr;
    // The cards belong to their parent widget; these pointers turn null by themselves when a card
    // is destroyed.
    QList<QPointer<ProjectCardWidget>> cards;
};

LatestFilesWidget::LatestFilesWidget(QWidget *parent)
    : CPanel(1006, parent)
    , d(new Private)
{
    // Drags over the list are refused here instead of reaching anything below.
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);

    auto *column = qobject_cast<QVBoxLayout *>(layout());
    if (!column) {
        column = new QVBoxLayout(this);
        column->setContentsMargins(0, 24, 0, 24);
        column->setSpacing(8);
    }
    d->title = new CWidgetText(1077, this);
    column->addWidget(d->title);

    auto *scroll = new CScrollArea(39, this);
    auto *inner = new QWidget(scroll);
    auto *list = new QVBoxLayout(inner);
    list->setContentsMargins(0, 0, 24, 0);
    list->setSpacing(16);

    // With no application or no model the list is simply empty, and the panel hides below.
    Application *app = Application::instance();
    RecentsModel *recents = app ? app->recentsModel() : nullptr;
    const QList<QFileInfo> files = recents ? recents->files() : QList<QFileInfo>();
    for (const QFileInfo &file : files) {
        auto *card = new ProjectCardWidget(file, inner);
        list->addWidget(card);
        d->cards.append(card);
        // Copied into the handler, so a later click does not depend on the loop's file entry.
        const QString path = file.filePath();
        connect(card, &CButton::clicked, this, [path] {
            if (Application *app = Application::instance())
                app->openFile(path);
        });
        connect(card, &ProjectCardWidget::deleted, this, [this, card] { forget(card); });
    }
    // Takes up the spare height, so that a few cards stay at the top.
    list->addStretch();
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll);

    if (files.isEmpty())
        hide();
    retranslate();
}

LatestFilesWidget::~LatestFilesWidget() = default;

void LatestFilesWidget::retranslate()
{
    d->title->setText(QStringLiteral("Недавние файлы"));
}

QList<ProjectCardWidget *> LatestFilesWidget::cards() const
{
    QList<ProjectCardWidget *> alive;
    for (const QPointer<ProjectCardWidget> &card : d->cards) {
        if (card)
            alive.append(card);
    }
    return alive;
}

// Runs inside a signal of the card itself, so the card is hidden at once but destroyed only when
// control is back in the event loop. Its path is read before that. A missing model counts as an
// empty one, and the panel hides then too.
void LatestFilesWidget::forget(ProjectCardWidget *card)
{
    Application *app = Application::instance();
    RecentsModel *recents = app ? app->recentsModel() : nullptr;
    if (recents)
        recents->remove(card->file().filePath(), true);
    d->cards.removeAll(card);
    card->hide();
    card->deleteLater();
    if (!recents || recents->rowCount() == 0)
        hide();
}
