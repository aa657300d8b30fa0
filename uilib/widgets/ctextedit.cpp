/*
 * Adds text and focus signals and an optional automatic height to the plain-text edit.
 */
#include "uilib/widgets/ctextedit.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QTextDocument>

struct CTextEdit::Private
{
    bool autoHeight = false;
    QMetaObject::Connection documentSize;
};

CTextEdit::CTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), CPanelDraw(this), d(new Private)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit plainTextChanged(toPlainText()); });
}

CTextEdit::~CTextEdit()
{
    delete d;
}

void CTextEdit::setAutoHeight(bool on)
{
    if (on == d->autoHeight)
        return;
    d->autoHeight = on;
    // Either branch overwrites a size policy set from outside. The connection is stored so that
    // switching off drops this one alone; it is made to the layout that the document has at the
    // moment of the call.
    if (on) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        d->documentSize = connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                                  this, [this] { updateGeometry(); });
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        disconnect(d->documentSize);
    }
    updateGeometry();
}

bool CTextEdit::autoHeight() const
{
    return d->autoHeight;
}

void CTextEdit::focusInEvent(QFocusEvent *event)
{
    // The base runs first, so listeners to the signal find the edit's own focus handling done.
    QPlainTextEdit::focusInEvent(event);
    emit focused(event->reason());
}

void CTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit focusLost();
}
