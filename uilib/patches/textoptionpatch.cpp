/*
 * Takes the place of a document's default text option setter and forwards the adjusted or the
 * given option to the function kept in the patch state.
 */
#include "uilib/patches/qtpatchstate.h"
#include "uilib/patches/textoptioncallbacks.h"

#include <QTextOption>

namespace Glob::QtPatch {

void setDefaultTextOption(QTextDocument *document, const QTextOption &option)
{
    const auto own = reinterpret_cast<void (*)(QTextDocument *, const QTextOption &)>(
        state().setDefaultTextOption);
    QTextOption adjusted;
    if (adjustTextOptionFor(document, option, &adjusted))
        own(document, adjusted);
    else
        own(document, option);
}

} // namespace Glob::QtPatch
