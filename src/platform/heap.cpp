#include "platform/heap.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void keepFreedMemory()
{
#if defined(M_TRIM_THRESHOLD)
    // Blocks up to 64 MiB come from the heap, and up to 128 MiB of freed heap
    // stay in the process for the next list.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}
