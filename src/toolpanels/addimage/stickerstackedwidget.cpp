/*
 * Builds one button for each offered sticker and turns the group's toggles into addSticker. The
 * resource list is read once, in the constructor, and its length is kept for the header text. Each
 * path serves as both the icon and the data of its button, so the toggle handler can emit it
 * without a lookup. Going back is only forwarded as a signal, so the receiver has to switch the
 * page.
 */
#include "toolpanels/addimage/stickerstackedwidget.h"

#include "uilib/layout/ccustomlayout.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cwidgettexticon.h"

#include <QBoxLayout>
#include <QDirIterator>

#include <algorithm>

class StickerStackedWidget::Private
{
public:
    CWidgetTextIcon *header = nullptr;
    CButton *back = nullptr;
    CButtonGroup *group = nullptr;
    // Set once in the constructor; retranslate() prints it behind the header text.
    int count = 0;
};

StickerStackedWidget::StickerStackedWidget(QWidget *parent)
    : CPanel(-1, parent)
    , d(new Private)
{
    d->header = new CWidgetTextIcon(1057, this);
    d->back = new CButton(1029, QStringLiteral(":/svg/back.svg"), this);
    d->group = new CButtonGroup(1039, this);
    // The checked sticker can be released again. Adding the same sticker twice therefore takes
    // three clicks: add, uncheck, add.
    d->group->setAllowNoneChecked(true);

    auto *area = new CScrollArea(39, this);
    area->setWidgetResizable(true);
    auto *content = new QWidget(area);
    auto *grid = new CCustomLayout(content, QMargins(24, 24, 24, 24), 16, 16);
    const QStringList paths = stickerPaths();
    // Has to be set before retranslate() runs at the end of the constructor, or the header would
    // show 0.
    d->count = paths.size();
    for (const QString &path : paths) {
        CButton *button = d->group->addButton(path, path);
        button->setFixedSize(52, 52);
        grid->addWidget(button);
    }
    area->setWidget(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(0);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(24, 0, 24, 16);
    headerRow->setSpacing(12);
    headerRow->addWidget(d->back);
    headerRow->addWidget(d->header);
    headerRow->addStretch();
    layout->addLayout(headerRow);
    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    layout->addWidget(area);

    connect(d->group, &CButtonGroup::toggled, this, [this](CButton *, const QVariant &data) {
        // An unchecked sticker reports no data and adds nothing.
        const QString path = data.toString();
        if (!path.isEmpty())
            emit addSticker(path);
    });
    connect(d->back, &CButton::clicked, this, &StickerStackedWidget::buttonBackClick);
    retranslate();
}

StickerStackedWidget::~StickerStackedWidget() = default;

QStringList StickerStackedWidget::stickerPaths()
{
    // Pictures of words, not offered.
    static const char *const words[] = {"here.svg", "now.svg", "wow.svg", "yeah.svg", "zzz.svg"};
    QStringList paths;
    QDirIterator it(QStringLiteral(":/svg/stickers"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Compares the end of the full path, so a word is left out whichever subfolder holds it.
        const bool word = std::any_of(std::begin(words), std::end(words),
                                      [&path](const char *name) { return path.endsWith(QLatin1String(name)); });
        if (!word)
            paths.append(path);
    }
    // QDirIterator promises no order. Sorting by full path keeps the grid the same from run to run
    // and the stickers of one folder together.
    std::sort(paths.begin(), paths.end());
    return paths;
}

int StickerStackedWidget::stickerCount() const
{
    return d->count;
}

CButtonGroup *StickerStackedWidget::stickerGroup() const
{
    return d->group;
}

void StickerStackedWidget::retranslate()
{
    d->header->setText(QStringLiteral("Выберите стикер"));
    d->header->setSubText(QStringLiteral(" (%0)").arg(d->count));
}
