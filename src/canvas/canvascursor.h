#pragma once

#include <QCursor>

// The canvas cursors by the theme's cursor id: 0 move, 1 closed hand, 2 open
// hand, 11 blur brush. Every canvas class asks here, so the pictures change
// in one place.
QCursor canvasCursor(int id);
