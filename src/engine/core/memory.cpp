/*
 * Chooses the allocator's trim call at compile time, the address sanitizer's before glibc's, so
 * ReleaseFreeMemory has an empty body where neither applies.
 */
#include "engine/core/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ENG_ADDRESS_SANITIZER)
extern "C" void __sanitizer_purge_allocator(void);
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::memory {

void ReleaseFreeMemory() {
#if defined(ENG_ADDRESS_SANITIZER)
    __sanitizer_purge_allocator();
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng::memory
