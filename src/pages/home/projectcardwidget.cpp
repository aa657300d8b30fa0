/*
 * Sets up a button with a file's picture, name and folder, and lays a second, smaller button over
 * its corner. Entering and leaving the card show and hide that button, and its click is passed on
 * as deleted(). The card removes nothing itself; whoever listens does.
 */
#include "pages/home/projectcardwidget.h"

#include "pages/home/picturefileicon.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QBoxLayout>
#include <QDir>

namespace {

constexpr int closeIconId = 13;

QString closeIconPath()
{
    Cpalette *theme = CStyle::current();
    return theme ? theme->iconPath(closeIconId) : QString();
}

} // namespace

class ProjectCardWidget::Private
{
public:
    QFileInfo file;
    CButton *closeButton = nullptr;
};

// The picture is registered while the base class's arguments are worked out, so the path is known
// to the icon repository before the button receives it.
ProjectCardWidget::ProjectCardWidget(const QFileInfo &file, QWidget *parent)
    : CButton(1017, PictureFileIcon::registerFor(file.filePath()), parent)
    , d(new Private)
{
    d->file = file;
    // Cut at the first dot: "photo.old.png" is shown as "photo". The tool tip has the whole path.
    setText(file.baseName());
    setSubText(QDir::toNativeSeparators(file.absolutePath()));
    setToolTip(QDir::toNativeSeparators(file.filePath()));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 4, 0);
    row->setSpacing(0);
    // This stretch and the one below the button push it into the top right corner.
    row->addStretch();
    auto *corner = new QVBoxLayout;
    corner->setContentsMargins(0, 0, 0, 0);
    corner->setSpacing(0);
    d->closeButton = new CButton(1048, closeIconPath(), this);
    d->closeButton->hide();
    corner->addWidget(d->closeButton);
    corner->addStretch();
    row->addLayout(corner);

    connect(d->closeButton, &CButton::clicked, this, &ProjectCardWidget::deleted);
}

ProjectCardWidget::~ProjectCardWidget() = default;

QFileInfo ProjectCardWidget::file() const
{
    return d->file;
}

CButton *ProjectCardWidget::closeButton() const
{
    return d->closeButton;
}

void ProjectCardWidget::enterEvent(QEvent *event)
{
    CButton::enterEvent(event);
    // Moving on to the close button is no leave for the card, as the button is its child, so it
    // stays visible to be clicked.
    d->closeButton->show();
}

void ProjectCardWidget::leaveEvent(QEvent *event)
{
    CButton::leaveEvent(event);
    d->closeButton->hide();
}
