/*
 * Registration comes before selection because setStyle() gets just the id; without services or a
 * style registry the result is null.
 */
#include "app/theme/editortheme.h"

#include "app/theme/vlstyle.h"
#include "uilib/services/csystemtools.h"
#include "uilib/style/cstyle.h"

VlStyle *installEditorTheme(CSystemTools *tools)
{
    if (!tools || !tools->style())
        return nullptr;
    auto *theme = new VlStyle(tools);
    tools->style()->registerStyle(theme);
    tools->style()->setStyle(theme->styleId());
    return theme;
}
