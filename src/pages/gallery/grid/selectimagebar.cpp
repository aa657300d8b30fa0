/*
 * Lays out the gallery bar's buttons, zoom slider and search field and passes their signals on as
 * its own. A folder, chosen in the dialog or set from outside, goes through setDirectory, which
 * stores it in the settings, shows it on the button and announces it. The zoom has one path too: a
 * new value goes to the slider, which then reports it.
 */
#include "pages/gallery/grid/selectimagebar.h"

#include "app/settingsprovider.h"
#include "pages/gallery/libraryzoombox.h"
#include "uilib/services/csystemtools.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cslider.h"

#include <QHBoxLayout>

class SelectImageBar::Private
{
public:
    CButton *back = nullptr;
    CButton *folder = nullptr;
    LibraryZoomBox *zoom = nullptr;
    CLinEdit *search = nullptr;
};

SelectImageBar::SelectImageBar(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    d->back = new CButton(1012, QStringLiteral(":/svg/back.svg"), this);
    d->folder = new CButton(1028, this);
    d->zoom = new LibraryZoomBox(this);
    d->search = new CLinEdit(1089, this);
    d->search->setMaxLength(255);

    setBorderWidths(QMargins(0, 0, 0, 1));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(24);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(d->back);
    row->addWidget(d->folder);
    row->addStretch();
    row->addWidget(d->zoom);
    row->addWidget(d->search);
    layout->addLayout(row);

    CSlider *slider = d->zoom->slider();
    // The range comes before the value, as a Qt slider starts with 0 to 99 and would cut a bigger
    // one. Both come before the connection below, so the starting value sends no sizeChanged.
    slider->setRange(102, 434);
    if (Cpalette *theme = CStyle::current())
        slider->setValue(theme->size(1001).height());

    connect(d->back, &CButton::clicked, this, &SelectImageBar::backButtonClicked);
    connect(d->folder, &CButton::clicked, this, &SelectImageBar::chooseDirectory);
    connect(slider, &QAbstractSlider::valueChanged, this, &SelectImageBar::sizeChanged);
    connect(d->search, &QLineEdit::textChanged, this, &SelectImageBar::filterChanged);
}

// Private is complete here, which QScopedPointer needs in order to delete it.
SelectImageBar::~SelectImageBar() = default;

void SelectImageBar::setDirectory(const QString &path)
{
    if (SettingsProvider *settings = settingsProvider())
        settings->setLibraryPath(path);
    d->folder->setText(QDir::toNativeSeparators(path));
    d->folder->setToolTip(QDir::toNativeSeparators(path));
    // Set before the signal, so that a receiver asking for directory() gets the new folder.
    m_directory = QDir(path);
    emit currentDirChanged(m_directory.path());
}

QDir SelectImageBar::directory() const
{
    return m_directory;
}

// The slider holds the value within 102 to 434 and reports real changes only: 439 asked for at 434
// stays 434 and sends nothing.
void SelectImageBar::setZoomValue(int value)
{
    d->zoom->slider()->setValue(value);
}

CButton *SelectImageBar::backButton() const
{
    return d->back;
}

CButton *SelectImageBar::folderButton() const
{
    return d->folder;
}

LibraryZoomBox *SelectImageBar::zoomBox() const
{
    return d->zoom;
}

CLinEdit *SelectImageBar::searchField() const
{
    return d->search;
}

void SelectImageBar::retranslate()
{
    d->back->setText(QStringLiteral("Назад"));
    d->search->setPlaceholderText(QStringLiteral("Найти"));
    d->zoom->retranslate();
}

void SelectImageBar::chooseDirectory()
{
    const QString path = CSystemTools::instance()->getExistingDirectory(QStringLiteral("Выбрать папку…"));
    // The path is empty when the dialog was cancelled; choosing the folder already shown does not
    // list it again.
    if (path.isEmpty() || QDir(path) == m_directory)
        return;
    setDirectory(path);
}
