#pragma once
// List helpers that draw from the global generator; callers run them inside a random scope.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Tools {

class ListExtensions {
public:
    // For i from 0 to count - 1: swap element i with element j, j drawn uniformly from [i, count).
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        Engine::Random& random = Engine::Random::Global();
        const int32_t count = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = random.Range(i, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // Replaces every element, in order, by modificator(element).
    template <typename T, typename Modificator>
    static void Modify(std::vector<T>& list, Modificator&& modificator) {
        for (T& element : list)
            element = modificator(element);
    }
};

}  // namespace Tools
