#pragma once

// libheif registers its decoders on the first heif_init and takes them away
// on the last heif_deinit. The image format plug-in lets go of libheif after
// each picture it reads, which would take them away from the program's own
// reads; this holds libheif for the program's life.
namespace HeifLibrary {

// Holds libheif from the first call on. Any thread.
void hold();

} // namespace HeifLibrary
