#pragma once

#include <QFont>
#include <QString>

class QWidget;

QFont makeFont(int pixelSize, int weight, const QString &family);
// Sets the font only when family, pixel size or weight really change, so an
// unchanged widget gets no font-change event.
void setWidgetFont(QWidget *widget, int pixelSize, int weight, const QString &family);
