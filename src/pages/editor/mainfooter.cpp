#include "pages/editor/mainfooter.h"

#include "uilib/widgets/cwidgettext.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

class MainFooter::Private
{
public:
    CWidgetText *fileNameLabel = nullptr;
    CWidgetText *sizeLabel = nullptr;
    CWidgetText *percentLabel = nullptr;
};

MainFooter::MainFooter(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    d->fileNameLabel = new CWidgetText(1078, this);
    d->fileNameLabel->setElideMode(Qt::ElideRight);
    d->sizeLabel = new CWidgetText(1082, this);
    d->percentLabel = new CWidgetText(7, this);
    d->percentLabel->setMinimumWidth(44);
    setZoom(1.0);

    setBorderWidths(QMargins(0, 1, 0, 0));
    setFixedHeight(64);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(16);
    auto *file = new QVBoxLayout;
    file->setContentsMargins(8, 12, 0, 12);
    file->setSpacing(0);
    file->addWidget(d->fileNameLabel);
    file->addWidget(d->sizeLabel);
    layout->addLayout(file);
    layout->addStretch();
    layout->addWidget(d->percentLabel);
}

MainFooter::~MainFooter() = default;

void MainFooter::setFile(const QString &path)
{
    const QFileInfo file(path);
    d->fileNameLabel->setText(file.completeBaseName());
    d->fileNameLabel->setToolTip(QDir::toNativeSeparators(file.absoluteFilePath()));
}

void MainFooter::setSize(const QSize &size)
{
    d->sizeLabel->setText(QStringLiteral("%0x%1").arg(size.width()).arg(size.height()));
}

void MainFooter::setZoom(double scale)
{
    d->percentLabel->setText(QStringLiteral("%0%").arg(qRound(scale * 100)));
}

bool MainFooter::handleHotkey(int)
{
    return false;
}

void MainFooter::retranslate()
{
}
