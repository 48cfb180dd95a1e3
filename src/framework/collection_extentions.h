#pragma once
// Drawing random elements. Each draw seeds a new generator from a fresh random UUID, so draws
// are independent of one another and of any other generator in the program.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <vector>

#include "framework/exceptions.h"

namespace Tormeli::Common::Extentions {

struct CollectionExtentions {
    CollectionExtentions() = delete;

    /// A uniformly drawn index in [0, count); 0 when `count` is 0.
    static std::size_t RandomIndex(std::size_t count);

    /// The element at a random index; ArgumentOutOfRangeException on an empty list.
    template <class T, class A>
    static T& GetRandomElement(std::vector<T, A>& list) {
        return list[CheckedIndex(RandomIndex(list.size()), list.size())];
    }
    template <class T, class A>
    static const T& GetRandomElement(const std::vector<T, A>& list) {
        return list[CheckedIndex(RandomIndex(list.size()), list.size())];
    }
    template <class T, std::size_t N>
    static T& GetRandomElement(std::array<T, N>& list) {
        return list[CheckedIndex(RandomIndex(N), N)];
    }
    template <class T, std::size_t N>
    static const T& GetRandomElement(const std::array<T, N>& list) {
        return list[CheckedIndex(RandomIndex(N), N)];
    }

    /// Any sequence that can be walked twice: counts it, then walks to a random index.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandomElement(R&& sequence) {
        std::size_t count = 0;
        for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it) {
            ++count;
        }
        const std::size_t index = CheckedIndex(RandomIndex(count), count);
        auto it = std::ranges::begin(sequence);
        std::ranges::advance(it, static_cast<std::ranges::range_difference_t<R>>(index));
        return *it;
    }

    /// Picks the element at a random index, removes the first element equal to it and returns
    /// the picked one; ArgumentOutOfRangeException on an empty list.
    template <class T, class A>
    static T PopRandomElement(std::vector<T, A>& list) {
        T picked = list[CheckedIndex(RandomIndex(list.size()), list.size())];
        list.erase(std::find(list.begin(), list.end(), picked));
        return picked;
    }

private:
    static std::size_t CheckedIndex(std::size_t index, std::size_t count) {
        if (index >= count) {
            throw ArgumentOutOfRangeException("Index was out of range. (Parameter 'index')");
        }
        return index;
    }
};

}  // namespace Tormeli::Common::Extentions
