#pragma once

class QLayout;
class QWidget;

// Deletes every item of the layout, with its widget and nested layouts.
void clearLayout(QLayout *layout);
QWidget *topLevelWindow(QWidget *widget);
void relayout(QLayout *layout);
// Children first, so that parents see their children's new hints.
void updateGeometryRecursive(QWidget *widget);
