#include "uilib/widgets/menustyler.h"

// Seam for the menu styler of the proxy-style module, which is not in the
// library yet: until it is, context menus keep the platform look.
void attachMenuStyler(QObject *, int)
{
}
