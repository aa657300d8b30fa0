/*
 * Gives the canvas text tests a document in an active window and short calls for making a text box
 * and typing into it. Keys are sent to the view, not to the editor, so they reach the text through
 * the scene's focus as real input does.
 */
#pragma once

#include "../documentfixture.h"
#include "document/items/graphicstextitem.h"
#include "document/text/textedit.h"

#include <QGraphicsProxyWidget>
#include <QtTest>

inline TextEdit *editorOf(GraphicsTextItem *text)
{
    // The first proxy child decides: null comes back when there is none or when it holds another
    // kind of widget.
    for (QGraphicsItem *child : text->childItems()) {
        if (auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(child))
            return qobject_cast<TextEdit *>(proxy->widget());
    }
    return nullptr;
}

// A document on an active window, so that typed keys reach the canvas text.
struct Typing
{
    Typing()
    {
        f.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
    }
    GraphicsTextItem *click(const QPointF &at)
    {
        GraphicsTextItem *text = f.document.createTextItem(at);
        text->beginEditing();
        return text;
    }
    void type(const QString &keys) { QTest::keyClicks(&f.view, keys); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&f.view, key, modifiers);
    }

    DocumentFixture f;
};
