#pragma once

#include <QLatin1String>

// Process-wide store of property key texts. A QLatin1String does not own its
// bytes, so keys read from outside are kept here for the life of the process;
// the keys of the schema map to the program's own constant strings.
class PropertyKeyPool
{
public:
    static QLatin1String intern(const char *data, int size);
    static QLatin1String intern(QLatin1String key) { return intern(key.data(), key.size()); }
};
