/*
 * Measures how far memory rises after a MemoryPeak is made: from counted allocations under
 * AddressSanitizer, else from the resident set.
 */
#include "support/peak_memory.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator calls (GCC ships no header for them).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* block);
size_t __sanitizer_get_current_allocated_bytes();
}

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> mostLiveBytes{0};

void countMalloc(const volatile void*, size_t size)
{
    const size_t live = liveBytes += size;
    // A failed exchange reloads most, so the loop ends once this peak is stored or another
    // thread's is at least as high.
    for (size_t most = mostLiveBytes; live > most && !mostLiveBytes.compare_exchange_weak(most, live);) {
    }
}

void countFree(const volatile void* block) { liveBytes -= __sanitizer_get_allocated_size(block); }

}  // namespace

MemoryPeak::MemoryPeak()
{
    // Static, so the hooks are installed once however many objects are made.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree) != 0;
    (void)hooked;
    // The counters are shared by all objects: making another one restarts the peak.
    liveBytes = __sanitizer_get_current_allocated_bytes();
    mostLiveBytes = liveBytes.load();
    start = liveBytes;
}

size_t MemoryPeak::rise() const { return mostLiveBytes - start; }

#else

MemoryPeak::MemoryPeak()
{
    size_t pages = 0, resident = 0;
    // The first two fields are total and resident size, both in pages.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    start = resident * size_t(sysconf(_SC_PAGESIZE));
}

size_t MemoryPeak::rise() const
{
    const size_t peak = peakResidentBytes();
    // Without the comparison a peak below start would wrap to a huge size.
    return peak > start ? peak - start : 0;
}

#endif
