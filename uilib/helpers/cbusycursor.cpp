/*
 * Pairs one pushed override cursor with one pop, m_shown recording whether that pop is still owed.
 */
#include "uilib/helpers/cbusycursor.h"

#include <QCursor>
#include <QGuiApplication>

CBusyCursor::CBusyCursor(bool shown)
    : m_shown(shown)
{
    if (m_shown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

CBusyCursor::~CBusyCursor()
{
    restore();
}

void CBusyCursor::restore()
{
    if (!m_shown)
        return;
    m_shown = false;
    QGuiApplication::restoreOverrideCursor();
}
