#pragma once
// Recycled memory for the objects and components of one scene. Boards are built and cleared over
// and over, a thousand small blocks at a time, which is the general allocator's slow path; here a
// freed block goes on a free list of its size class and the next object of that size takes it.
//
// Shared by the scene and every block it handed out, with a plain (non-atomic) count: like the rest
// of the scene graph it is used from the frame loop's thread only. It frees its memory when the
// scene and the last object are gone. Under AddressSanitizer free blocks are poisoned, so a use
// after destroy is still reported.

#include <cstddef>
#include <vector>

namespace Engine::detail {

class SceneMemory {
public:
    // A new pool with one user, the caller.
    static SceneMemory* Create() { return new SceneMemory(); }
    SceneMemory(const SceneMemory&) = delete;
    SceneMemory& operator=(const SceneMemory&) = delete;

    void AddUser() { ++_users; }
    // Deletes the pool when the last user leaves.
    void RemoveUser();

    void* Allocate(std::size_t size, std::size_t alignment);
    void Deallocate(void* block, std::size_t size, std::size_t alignment) noexcept;

private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kClassCount = 32;  // blocks up to 512 bytes
    static constexpr std::size_t kChunkBytes = 16 * 1024;

    SceneMemory() = default;
    ~SceneMemory();
    static bool Pooled(std::size_t size, std::size_t alignment) {
        return size <= kGranule * kClassCount && alignment <= kGranule;
    }
    void Refill(std::size_t sizeClass);

    std::vector<void*> _free[kClassCount];  // per size class, the most recently freed last
    std::size_t _blockCounts[kClassCount] = {};
    std::vector<void*> _chunks;
    std::size_t _users = 1;
};

}  // namespace Engine::detail
