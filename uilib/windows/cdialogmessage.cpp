/*
 * Builds a message dialog on top of CDialog: a row with icon and text, and below it whatever
 * widgets the caller adds. The label reports each text change to checkWrap, which picks the
 * wrapping mode for the new text. A line edit that must not be empty drives the enabled state of
 * the default button, which is looked up through the base class.
 */
#include "uilib/windows/cdialogmessage.h"

#include <QBoxLayout>

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"

namespace {
// Longer runs without spaces (paths, addresses) wrap anywhere.
const int longestWord = 100;
}

struct CDialogMessage::Private
{
    QVBoxLayout *contentLayout = nullptr;
    QBoxLayout *messageRow = nullptr;
    CWidgetIcon *icon = nullptr;
    CWidgetText *label = nullptr;
};

// Asks CDialog to defer the style, so that it is applied here, after the icon and the label exist.
CDialogMessage::CDialogMessage(QWidget *parent, bool deferStyle)
    : CDialog(2, 0x01, parent, CWindow::Default, true)
    , d(new Private)
{
    d->contentLayout = new QVBoxLayout(contentPanel());
    d->contentLayout->setContentsMargins(0, 0, 0, 0);
    d->contentLayout->setSpacing(0);

    const Cpalette *theme = CStyle::current();
    // Without a theme the icon stands beside the text.
    const bool beside = !theme || theme->metric(6) == 1;
    if (beside)
        d->messageRow = new QHBoxLayout;
    else
        d->messageRow = new QVBoxLayout;
    d->contentLayout->addLayout(d->messageRow, 0);
    d->messageRow->setContentsMargins(0, 0, 0, 0);
    d->messageRow->setSpacing(0);

    d->icon = new CWidgetIcon(contentPanel());
    d->label = new CWidgetText(9, contentPanel());
    d->messageRow->addWidget(d->icon, 0, beside ? Qt::Alignment() : Qt::AlignHCenter);
    d->messageRow->addWidget(d->label, 1);
    d->messageRow->addStretch();

    connect(d->label, &CWidgetText::textChanged, this, &CDialogMessage::checkWrap);

    if (!deferStyle)
        applyStyle();
}

CDialogMessage::~CDialogMessage()
{
    // Frees only this class's record; CDialog has a d of its own, which lives until its destructor
    // runs.
    delete d;
    d = nullptr;
}

void CDialogMessage::setText(const QString &text)
{
    d->label->setText(text);
}

CWidgetText *CDialogMessage::messageLabel() const
{
    return d->label;
}

CWidgetIcon *CDialogMessage::iconWidget() const
{
    return d->icon;
}

void CDialogMessage::setIconName(const QString &name)
{
    d->icon->setIconName(name);
    d->icon->setVisible(!name.isEmpty());
}

void CDialogMessage::setSpacing(int spacing)
{
    // Changes the gap between icon and text; the widgets below belong to the outer layout and keep
    // their distance.
    d->messageRow->setSpacing(spacing);
}

void CDialogMessage::addWidget(QWidget *widget, bool allowEmpty)
{
    d->contentLayout->addWidget(widget, 0);
    auto *edit = qobject_cast<CLinEdit *>(widget);
    if (!edit || allowEmpty)
        return;
    // The default button is looked up at each change, so it may be added after the edit.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (QWidget *button = defaultButton())
            button->setEnabled(!text.isEmpty());
    });
}

void CDialogMessage::checkWrap()
{
    if (!d->label->wordWrap())
        return;
    const QStringList parts = d->label->text().split(QLatin1Char(' '));
    bool longPart = false;
    for (const QString &part : parts) {
        // A part of 100 characters still wraps at words; one of 101 switches the whole label to
        // wrapping anywhere. A later text without such a part switches it back.
        if (part.size() > longestWord) {
            longPart = true;
            break;
        }
    }
    d->label->setWrapAnywhere(longPart);
}
