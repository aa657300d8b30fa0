#pragma once

#include <QString>

#include <functional>

class QObject;

// Calls action once after delayMs through a single-shot timer object that is a
// child of parent and carries objectName; parent's destruction cancels it.
void runDelayed(QObject *parent, const QString &objectName, int delayMs, std::function<void()> action);
