#pragma once

class CWindow;
class Style;

// The editor theme's window looks, by window style type: the main window,
// dialogs, message boxes, pop-ups and menus, tips and small framed pop-ups.
class WindowSetup
{
public:
    // False for a type the editor leaves to the library.
    static bool apply(Style *theme, CWindow *window, int type);
};
