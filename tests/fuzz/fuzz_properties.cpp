/*
 * Reads each input into a Properties, then walks the entries that came of it.
 */
#include "app/properties.h"
#include "fuzzsetup.h"

#include <QDataStream>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QDataStream in(bytes);
    Properties properties;
    readProperties(in, properties);
    // Copying a key reads all its bytes, so a sanitizer would notice one that dangles.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        (void)QByteArray(it.key().data(), it.key().size());
    return 0;
}
