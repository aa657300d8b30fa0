#pragma once

class QObject;

// Gives the context menus that Qt creates under watched the theme's menu
// style sheet of the given type.
void attachMenuStyler(QObject *watched, int type);
