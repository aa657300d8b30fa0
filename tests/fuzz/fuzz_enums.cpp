/*
 * Reads each input as groups of four enum values until the stream fails.
 */
#include "app/enumstreams.h"
#include "fuzzsetup.h"

#include <QDataStream>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the input without copying; data outlives the stream, which ends with this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QDataStream in(bytes);
    // The status stays Ok until a read fails, so even an empty input makes one pass.
    while (in.status() == QDataStream::Ok) {
        Enums::ShapeType shape;
        Enums::TextAlign align;
        Enums::DrawingType drawing;
        Enums::ArrowType arrow;
        in >> shape >> align >> drawing >> arrow;
        // Loaded values are used, so an invalid enum load would show.
        volatile unsigned mix = unsigned(shape) ^ unsigned(align) ^ unsigned(drawing) ^ unsigned(arrow);
        (void)mix;
    }
    return 0;
}
