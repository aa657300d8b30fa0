#pragma once

#include <cstddef>

// Asks for huge pages behind a large buffer that nothing has touched yet: the
// first touch of fresh memory costs a page fault per page, which for a large
// picture's buffer takes longer than filling it. Does nothing for small
// buffers or where the system has no huge pages.
void adviseHugePages(void *memory, size_t bytes);
