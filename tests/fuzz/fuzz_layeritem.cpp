/*
 * Decodes each input as a layer item's drag payload. Index -1 means no row and must come with a
 * null offset, so -1 with offset (3, 0) traps.
 */
#include "app/mimepayloads.h"
#include "fuzzsetup.h"

#include <QMimeData>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QMimeData mime;
    mime.setData(QStringLiteral("keshstudio/layeritem"),
                 QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const LayerItemDragData item = decodeLayerItemMime(&mime);
    // A decoded row is a real row or none at all.
    if (item.index < -1 || (item.index == -1 && !item.offset.isNull()))
        __builtin_trap();
    return 0;
}
