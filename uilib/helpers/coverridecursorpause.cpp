#include "uilib/helpers/coverridecursorpause.h"

#include <QGuiApplication>

COverrideCursorPause::COverrideCursorPause()
{
    while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
        m_cursors.append(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
}

COverrideCursorPause::~COverrideCursorPause()
{
    // Their owners restore them later, each once, as if never taken.
    for (int i = m_cursors.size() - 1; i >= 0; --i)
        QGuiApplication::setOverrideCursor(m_cursors.at(i));
}
