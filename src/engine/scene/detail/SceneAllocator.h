#pragma once
// The allocator that puts a scene object and its shared_ptr control block into its scene's
// SceneMemory; each copy counts as a user, so the memory outlives every block allocated from it.

#include <cstddef>

#include "engine/scene/detail/SceneMemory.h"

namespace Engine::detail {

template <typename T>
class SceneAllocator {
public:
    using value_type = T;

    explicit SceneAllocator(SceneMemory* memory) : _memory(memory) { _memory->AddUser(); }
    SceneAllocator(const SceneAllocator& other) : SceneAllocator(other._memory) {}
    template <typename U>
    SceneAllocator(const SceneAllocator<U>& other) : SceneAllocator(other.Memory()) {}
    SceneAllocator& operator=(const SceneAllocator& other) {
        other._memory->AddUser();
        _memory->RemoveUser();
        _memory = other._memory;
        return *this;
    }
    ~SceneAllocator() { _memory->RemoveUser(); }

    T* allocate(std::size_t n) { return static_cast<T*>(_memory->Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* block, std::size_t n) noexcept {
        _memory->Deallocate(block, n * sizeof(T), alignof(T));
    }

    SceneMemory* Memory() const { return _memory; }
    template <typename U>
    bool operator==(const SceneAllocator<U>& other) const {
        return _memory == other.Memory();
    }

private:
    SceneMemory* _memory;
};

}  // namespace Engine::detail
