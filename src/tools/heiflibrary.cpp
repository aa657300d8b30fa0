/*
 * A function-local static takes one libheif reference on the first call and drops it at exit.
 */
#include "tools/heiflibrary.h"

#include <QtGlobal>

#include <libheif/heif.h>

namespace HeifLibrary {

void hold()
{
    static const struct Holder
    {
        Holder() { heif_init(nullptr); }
        ~Holder() { heif_deinit(); }
    } holder;
    Q_UNUSED(holder)
}

} // namespace HeifLibrary
