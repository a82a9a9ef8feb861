#include "engine/scene/detail/SceneMemory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MERGEWAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MERGEWAY_ASAN 1
#endif
#endif

#if defined(MERGEWAY_ASAN)
#include <sanitizer/asan_interface.h>
#define MERGEWAY_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define MERGEWAY_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define MERGEWAY_POISON(block, size) ((void)(block), (void)(size))
#define MERGEWAY_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace Engine::detail {

SceneMemory::~SceneMemory() {
    for (void* chunk : _chunks) {
        MERGEWAY_UNPOISON(chunk, kChunkBytes);
        ::operator delete (chunk, std::align_val_t{kGranule});
    }
}

void SceneMemory::RemoveUser() {
    if (--_users == 0)
        delete this;
}

void* SceneMemory::Allocate(std::size_t size, std::size_t alignment) {
    if (!Pooled(size, alignment))
        return ::operator new (size, std::align_val_t{alignment});
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
    std::vector<void*>& free = _free[sizeClass];
    if (free.empty())
        Refill(sizeClass);
    void* block = free.back();
    free.pop_back();
    MERGEWAY_UNPOISON(block, (sizeClass + 1) * kGranule);
    return block;
}

void SceneMemory::Deallocate(void* block, std::size_t size, std::size_t alignment) noexcept {
    if (!Pooled(size, alignment)) {
        ::operator delete (block, std::align_val_t{alignment});
        return;
    }
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
    MERGEWAY_POISON(block, (sizeClass + 1) * kGranule);
    // Every block of a class was on its free list once, so the list has room for it again.
    _free[sizeClass].push_back(block);
}

void SceneMemory::Refill(std::size_t sizeClass) {
    const std::size_t blockBytes = (sizeClass + 1) * kGranule;
    const std::size_t count = kChunkBytes / blockBytes;
    // Reserve first: Deallocate must not allocate, and a free list never holds more blocks than
    // its class has.
    _blockCounts[sizeClass] += count;
    _free[sizeClass].reserve(_blockCounts[sizeClass]);
    _chunks.reserve(_chunks.size() + 1);
    char* chunk = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{kGranule}));
    _chunks.push_back(chunk);
    MERGEWAY_POISON(chunk, kChunkBytes);
    // Pushed back to front, so blocks are handed out in address order.
    for (std::size_t i = count; i-- > 0;)
        _free[sizeClass].push_back(chunk + i * blockBytes);
}

}  // namespace Engine::detail
