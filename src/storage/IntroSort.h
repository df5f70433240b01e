#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <utility>

namespace ringshot {

// The reference runtime's ArraySortHelper<T>.IntrospectiveSort for a Comparison<T> (the algorithm that
// List<T>.Sort runs on the peer): insertion sort for up to 16 elements, otherwise median-of-three
// quicksort that falls back to heapsort below a depth limit. It is not stable; reproducing it exactly
// keeps the order of elements that compare equal the same as on the peer. `comparison(a, b)` returns a
// negative, zero or positive int. The bounds guards in the partition only matter for inconsistent
// comparisons, where the runtime would throw; here they keep the indexes inside the span.
namespace introsort_detail {

constexpr int kSizeThreshold = 16;

template <class T, class C>
void swapIfGreater(std::span<T> keys, C& comparison, std::size_t i, std::size_t j) {
    if (i != j && comparison(keys[i], keys[j]) > 0) std::swap(keys[i], keys[j]);
}

template <class T>
void swapAt(std::span<T> keys, std::size_t i, std::size_t j) {
    if (i != j) std::swap(keys[i], keys[j]);
}

template <class T, class C>
void insertionSort(std::span<T> keys, C& comparison) {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        T t = std::move(keys[i + 1]);
        std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i);
        while (j >= 0 && comparison(t, keys[static_cast<std::size_t>(j)]) < 0) {
            keys[static_cast<std::size_t>(j + 1)] = std::move(keys[static_cast<std::size_t>(j)]);
            --j;
        }
        keys[static_cast<std::size_t>(j + 1)] = std::move(t);
    }
}

template <class T, class C>
void downHeap(std::span<T> keys, std::size_t i, std::size_t n, C& comparison) {
    T d = std::move(keys[i - 1]);
    while (i <= n / 2) {
        std::size_t child = 2 * i;
        if (child < n && comparison(keys[child - 1], keys[child]) < 0) ++child;
        if (!(comparison(d, keys[child - 1]) < 0)) break;
        keys[i - 1] = std::move(keys[child - 1]);
        i = child;
    }
    keys[i - 1] = std::move(d);
}

template <class T, class C>
void heapSort(std::span<T> keys, C& comparison) {
    std::size_t n = keys.size();
    for (std::size_t i = n / 2; i >= 1; --i) downHeap(keys, i, n, comparison);
    for (std::size_t i = n; i > 1; --i) {
        swapAt(keys, 0, i - 1);
        downHeap(keys, 1, i - 1, comparison);
    }
}

template <class T, class C>
std::size_t pickPivotAndPartition(std::span<T> keys, C& comparison) {
    std::size_t hi = keys.size() - 1;
    std::size_t middle = hi >> 1;
    swapIfGreater(keys, comparison, 0, middle);
    swapIfGreater(keys, comparison, 0, hi);
    swapIfGreater(keys, comparison, middle, hi);
    T pivot = keys[middle];
    swapAt(keys, middle, hi - 1);
    std::size_t left = 0;
    std::size_t right = hi - 1;
    while (left < right) {
        while (left < hi - 1 && comparison(keys[++left], pivot) < 0) {
        }
        while (right > 0 && comparison(pivot, keys[--right]) < 0) {
        }
        if (left >= right) break;
        swapAt(keys, left, right);
    }
    if (left != hi - 1) swapAt(keys, left, hi - 1);
    return left;
}

template <class T, class C>
void introSortRange(std::span<T> keys, int depthLimit, C& comparison) {
    std::size_t partitionSize = keys.size();
    while (partitionSize > 1) {
        if (partitionSize <= static_cast<std::size_t>(kSizeThreshold)) {
            if (partitionSize == 2) {
                swapIfGreater(keys, comparison, 0, 1);
                return;
            }
            if (partitionSize == 3) {
                swapIfGreater(keys, comparison, 0, 1);
                swapIfGreater(keys, comparison, 0, 2);
                swapIfGreater(keys, comparison, 1, 2);
                return;
            }
            insertionSort(keys.first(partitionSize), comparison);
            return;
        }
        if (depthLimit == 0) {
            heapSort(keys.first(partitionSize), comparison);
            return;
        }
        --depthLimit;
        std::size_t p = pickPivotAndPartition(keys.first(partitionSize), comparison);
        introSortRange(keys.subspan(p + 1, partitionSize - (p + 1)), depthLimit, comparison);
        partitionSize = p;
    }
}

}  // namespace introsort_detail

template <class T, class Comparison>
void introSort(std::span<T> keys, Comparison comparison) {
    if (keys.size() < 2) return;
    int depthLimit = 2 * (static_cast<int>(std::bit_width(keys.size())));  // 2 * (floor(log2 n) + 1)
    introsort_detail::introSortRange(keys, depthLimit, comparison);
}

}  // namespace ringshot
