#include "platform/heap.h"

#include <cstdint>
#include <cstdlib>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>) && __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

void tuneHeap()
{
#if defined(M_TRIM_THRESHOLD)
    // Blocks up to 64 MiB come from the heap, and up to 128 MiB of freed heap
    // stay in the process for the next list.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#if defined(MADV_HUGEPAGE)
    // The heap grows by its first step now, and that step is offered huge
    // pages from its first 2 MiB boundary on. A heap that does not grow by
    // moving the break (a sanitizer's) is left as it is.
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void *volatile grow = std::malloc(1024 * 1024);
    std::free(grow);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    constexpr std::uintptr_t HugePage = 2 * 1024 * 1024;
    const std::uintptr_t from = (before + HugePage - 1) & ~(HugePage - 1);
    if (after > from)
        madvise(reinterpret_cast<void *>(from), after - from, MADV_HUGEPAGE);
#endif
#endif
}
