#include "pages/editor/fieldkeys.h"

#include "app/hotkey.h"
#include "app/hotkeys.h"
#include "canvas/workplaceview.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

bool isTextField(QObject *object)
{
    return qobject_cast<QLineEdit *>(object) || qobject_cast<QAbstractSpinBox *>(object)
           || qobject_cast<QTextEdit *>(object) || qobject_cast<QPlainTextEdit *>(object);
}

} // namespace

FieldKeys::FieldKeys(QWidget *page)
    : QObject(page)
    , m_page(page)
{
    qApp->installEventFilter(this);
}

FieldKeys::~FieldKeys() = default;

bool FieldKeys::isEditorField(QWidget *widget) const
{
    if (!m_page || !m_page->isVisible() || QApplication::activeModalWidget())
        return false;
    QWidget *window = widget->window();
    // A text object's editor on the canvas: the scene has its keys.
    if (window->graphicsProxyWidget())
        return false;
    // The page's own, or a window of its own shown over the editor.
    return m_page->isAncestorOf(widget) || window != m_page->window();
}

bool FieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::FocusOut) || !isTextField(watched))
        return false;
    auto *field = static_cast<QWidget *>(watched);
    if (!isEditorField(field))
        return false;

    if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a pop-up took the keys; they come back by themselves.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_page->isAncestorOf(field))
            QTimer::singleShot(0, this, &FieldKeys::focusCanvasIfNone);
        return false;
    }

    auto *key = static_cast<QKeyEvent *>(event);
    const int action = hotkeyActionForKeyEvent(key);
    if (action != HotKey::KI_Undo && action != HotKey::KI_Redo)
        return false;
    // Every value typed is already a step of the history: the field's own
    // text undo would make one more. The page undoes or redoes that step.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(m_page, &copy);
    return true;
}

void FieldKeys::focusCanvasIfNone()
{
    // Focus that went to another control stays there.
    if (!m_page || !m_page->isVisible() || QApplication::focusWidget() || QApplication::activeModalWidget()
        || !m_page->window()->isActiveWindow())
        return;
    if (WorkplaceView *view = WorkplaceView::instance(); view->isVisible() && m_page->isAncestorOf(view))
        view->setFocus(Qt::OtherFocusReason);
}
