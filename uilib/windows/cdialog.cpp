/*
 * Runs a modal dialog whose outcome is a single integer. A button click or a key ends in done,
 * which stores the index and closes the window; the hide event that follows ends the event loop in
 * exec, and exec returns the stored index. showDialog may put the showing off until the parent
 * window appears, while exec already waits. Either side may destroy the dialog during that wait,
 * so exec checks that it is still alive before it touches its state.
 */
#include "uilib/windows/cdialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

#include "uilib/helpers/coverridecursorpause.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cpanel.h"

namespace {
const char *const buttonIndexProperty = "KESHPROP_ButtonIndex";

CDialog::ExecAnswer &execAnswer()
{
    // One answer shared by all dialogs; an empty function means none is set.
    static CDialog::ExecAnswer answer;
    return answer;
}
} // namespace

struct CDialog::Private
{
    // Points at a local of exec, so it is set only while exec waits; it also marks the dialog as
    // running.
    QPointer<QEventLoop> loop;
    // 0 means no default, so a button with index 0 cannot claim the default place.
    int defaultIndex = 0;
    int result = 0;
    QMap<int, QWidget *> buttons;
    CPanel *contentPanel = nullptr;
    CPanel *buttonPanel = nullptr;
    QMetaObject::Connection pendingShow;
};

// A derived class passes deferStyle as true when it has widgets of its own to build first, and
// then applies the style itself, as CDialogMessage does.
CDialog::CDialog(int styleType, int options, QWidget *parent, CWindow::ShadowType shadowType, bool deferStyle)
    : CWindow(styleType, options | 0x11, parent, shadowType, true, QString())
    , d(new Private)
{
    setWindowModality(Qt::WindowModal);

    auto *column = new QVBoxLayout(contentWidget());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    d->contentPanel = new CPanel(contentWidget(), false);
    column->addWidget(d->contentPanel, 0);
    d->buttonPanel = new CPanel(contentWidget(), false);
    d->buttonPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    column->addWidget(d->buttonPanel, 0);
    auto *row = new QHBoxLayout(d->buttonPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch comes first, so appended buttons gather at the right end, while one inserted at
    // the front lands left of the stretch.
    row->addStretch();

    if (!deferStyle)
        applyStyle();
}

CDialog::CDialog(QWidget *parent, CWindow::ShadowType shadowType, bool deferStyle)
    : CDialog(1, 0x10, parent, shadowType, deferStyle)
{
}

CDialog::~CDialog()
{
    // Lets an exec still waiting on this dialog return; it then finds its guard pointer null and
    // gives 0 without reading d.
    if (d->loop)
        d->loop->quit();
    delete d;
    d = nullptr;
}

QWidget *CDialog::addButton(int index, QWidget *button, bool isDefault, bool atFront)
{
    auto *row = qobject_cast<QBoxLayout *>(d->buttonPanel->layout());
    if (!row || !button)
        return nullptr;
    button->setProperty(buttonIndexProperty, index);
    if (atFront)
        row->insertWidget(0, button);
    else
        row->addWidget(button);
    d->buttons.insert(index, button);
    if (isDefault && d->defaultIndex == 0)
        d->defaultIndex = index;
    if (auto *b = qobject_cast<CButton *>(button)) {
        // The index is read from the property at the click, and done is virtual, so a derived
        // dialog can step in before the close.
        connect(b, &CButton::clicked, this, [this, b] { done(b->property(buttonIndexProperty).toInt()); });
    }
    return button;
}

QWidget *CDialog::button(int index) const
{
    return d->buttons.value(index);
}

QWidget *CDialog::defaultButton() const
{
    return d->buttons.value(d->defaultIndex);
}

CPanel *CDialog::contentPanel() const
{
    return d->contentPanel;
}

CPanel *CDialog::buttonPanel() const
{
    return d->buttonPanel;
}

QBoxLayout *CDialog::buttonLayout() const
{
    return qobject_cast<QBoxLayout *>(d->buttonPanel->layout());
}

void CDialog::setExecAnswer(ExecAnswer answer)
{
    execAnswer() = std::move(answer);
}

int CDialog::exec(CWindow::ShowStrategy strategy)
{
    // A second exec on a dialog that is already waiting returns 0 at once and leaves the first one
    // running.
    if (d->loop)
        return 0;
    // Whatever long work asks the user, the box it shows waits under the plain pointer.
    const COverrideCursorPause pause;
    // Works on a copy, so the answer may replace or clear the shared function while it runs.
    if (const ExecAnswer answer = execAnswer()) {
        const int given = answer(this);
        if (given >= 0) {
            if (testAttribute(Qt::WA_DeleteOnClose))
                delete this;
            return given;
        }
    }
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    // With the attribute left on, close would delete the dialog before its result is read. exec
    // does the deletion itself at the end.
    setAttribute(Qt::WA_DeleteOnClose, false);
    d->result = 0;
    showDialog(strategy);

    QPointer<CDialog> self(this);
    QEventLoop loop;
    d->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // Anything may run in the loop, the dialog's destruction too.
    if (!self)
        return 0;
    d->loop = nullptr;
    // Copied out first, because the deletion below frees d.
    const int result = d->result;
    if (deleteOnClose)
        delete this;
    return result;
}

void CDialog::showDialog(CWindow::ShowStrategy strategy)
{
    dropPendingShow();
    QWidget *parent = parentWidget();
    auto *parentWindow = parent ? qobject_cast<CWindow *>(parent->window()) : nullptr;
    // A dialog is not shown over a hidden or minimised parent. The request waits for the parent's
    // showed signal and then centres on the parent, whatever strategy was asked for.
    if (parentWindow && (!parentWindow->isVisible() || parentWindow->isMinimized())) {
        if (parentWindow->isMinimized())
            QApplication::alert(parentWindow, 0);
        d->pendingShow = connect(parentWindow, &CWidgetBase::showed, this, [this] {
            // Disconnects first, so a later show of the parent does not bring the dialog up again.
            dropPendingShow();
            CWindow::showWindow(this, CWindow::CenteredOnParent);
        });
        return;
    }
    CWindow::showWindow(this, strategy);
}

void CDialog::done(int index)
{
    // Stored before close, since the hide event caused by closing ends the loop and exec then
    // reads this value.
    d->result = index;
    close();
}

void CDialog::setVisible(bool visible)
{
    if (!visible)
        dropPendingShow();
    CWindow::setVisible(visible);
}

bool CDialog::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Without a default button, Enter goes on to the base class like other keys.
            if (d->defaultIndex != 0) {
                done(d->defaultIndex);
                e->accept();
                return true;
            }
        } else if (key->matches(QKeySequence::Cancel)) {
            done(0);
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::Hide:
        // Minimising a dialog that offers it keeps exec waiting.
        if (d->loop && !((options() & 0x04) && isMinimized()))
            d->loop->exit(0);
        break;
    case QEvent::Close:
        // A dialog closed while it still waits for its parent must not appear later.
        dropPendingShow();
        break;
    default:
        break;
    }
    return CWindow::event(e);
}

void CDialog::dropPendingShow()
{
    if (d && d->pendingShow)
        disconnect(d->pendingShow);
    if (d)
        d->pendingShow = QMetaObject::Connection();
}
