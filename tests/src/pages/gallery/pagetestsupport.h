#pragma once

#include <QByteArray>
#include <QString>

class QAbstractItemModel;
class QWidget;

// Small helpers of the gallery page's tests.
namespace PageTestSupport {

QString homePath();
QString libraryPath();
// Presses the key stored for the action on the widget.
void pressHotkey(QWidget *widget, int action);
QByteArray digest(const QString &path);
bool allHavePreviews(const QAbstractItemModel *model);

} // namespace PageTestSupport
