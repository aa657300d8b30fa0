/*
 * Gives gallery tests their paths, key presses, file digests and a check for previews.
 */
#include "pagetestsupport.h"

#include "app/hotkeys.h"
#include "app/settingsprovider.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QFile>
#include <QKeySequence>
#include <QtTest>

namespace PageTestSupport {

QString homePath()
{
    return settingsProvider()->homePath();
}

QString libraryPath()
{
    return settingsProvider()->libraryPath();
}

void pressHotkey(QWidget *widget, int action)
{
    const QKeySequence sequence(hotkeyFor(action).keys);
    // Qt packs key and modifiers into one int, which the mask splits again: Ctrl+C is 0x04000000
    // with 0x43. Only the first combination of a sequence is pressed.
    const int combined = sequence[0];
    QTest::keyClick(widget, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty digest, so two of them compare equal.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

bool allHavePreviews(const QAbstractItemModel *model)
{
    // A model without rows passes.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!model->index(row, 0).data(Qt::DecorationRole).isValid())
            return false;
    }
    return true;
}

} // namespace PageTestSupport
