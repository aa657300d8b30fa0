/*
 * Reads each input into a Hotkeys and traps unless it then holds exactly 38 entries, even when the
 * input was empty or cut short.
 */
#include "app/hotkeysstream.h"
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
    Hotkeys hotkeys;
    readHotkeys(in, hotkeys);
    if (hotkeys.size() != 38)
        __builtin_trap();
    return 0;
}
