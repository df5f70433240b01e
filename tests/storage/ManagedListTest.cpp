/*
 * Pins down what a caller can observe of the list: how capacity and version move with each kind of
 * call, and what sort leaves behind. Capacity and version are checked as exact numbers, because
 * they are part of the stored streams and not mere tuning. The sort tests cover sizes on both
 * sides of 16, hard input patterns and comparisons that make no sense.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "storage/ManagedList.h"

namespace ringshot {
namespace {

// The comparison gives a negative, zero or positive number, as the list's sort expects, and avoids
// a - b, which can overflow.
int ascending(int a, int b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

TEST(ManagedList, CapacityGrowsLikeTheRuntime) {
    ManagedList<int> list;
    std::vector<std::int32_t> capacities;
    for (int i = 0; i < 17; ++i) {
        list.add(i);
        capacities.push_back(list.capacity());
    }
    // The first add makes room for 4, and a full list doubles: at the fifth add to 8, at the ninth
    // to 16, at the seventeenth to 32.
    EXPECT_EQ(capacities,
              (std::vector<std::int32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(list.version(), 17);
    list.insert(0, -1);
    EXPECT_EQ(list.capacity(), 32);
    EXPECT_EQ(list[0], -1);
}

TEST(ManagedList, VersionCountsEveryChangeButNotTheNoOps) {
    ManagedList<std::string> list{"a", "b", "c"};
    // An initializer list counts as one change per element.
    EXPECT_EQ(list.version(), 3);
    EXPECT_FALSE(list.remove("x"));
    list.removeRange(1, 0);
    list.trimExcess();
    EXPECT_EQ(list.version(), 3);
    EXPECT_TRUE(list.remove("b"));
    list.set(0, "z");
    list.reverse();
    EXPECT_EQ(list.version(), 6);
    ManagedList<std::string> empty;
    empty.sort([](const std::string& x, const std::string& y) { return x.compare(y); });
    empty.clear();
    EXPECT_EQ(empty.version(), 2);  // sort and clear count even on an empty list
    EXPECT_EQ(empty.capacity(), 0);
}

TEST(ManagedList, InPlaceElementChangesAreNotVersionChanges) {
    ManagedList<std::string> list{"a"};
    // Index access hands out a reference, so the list cannot notice the change; set, in contrast,
    // counts.
    list[0] += "b";
    EXPECT_EQ(list[0], "ab");
    EXPECT_EQ(list.version(), 1);
}

TEST(ManagedList, RestoreKeepsTheStreamsListState) {
    auto list = ManagedList<int>::restore({1, 2}, 16, 41);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.capacity(), 16);
    EXPECT_EQ(list.version(), 41);
    // Two of 16 slots are used, so there is no growth, and the version goes on from the restored
    // 41.
    list.add(3);
    EXPECT_EQ(list.capacity(), 16);
    EXPECT_EQ(list.version(), 42);
}

TEST(ManagedList, TrimExcessShrinksOnlyBelowNinetyPercent) {
    ManagedList<int> list;
    for (int i = 0; i < 9; ++i) list.add(i);
    // 9 of 16 is below 14 (90%, rounded down), so the spare slots go. The next add finds the list
    // full and doubles it to 18.
    list.trimExcess();
    EXPECT_EQ(list.capacity(), 9);
    list.add(9);
    EXPECT_EQ(list.capacity(), 18);
    list.trimExcess();  // 10 of 18 is below 16 (90%)
    EXPECT_EQ(list.capacity(), 10);
}

// Up to 16 elements the runtime sorts by insertion, which keeps equal elements in order.
TEST(ManagedList, SmallSortsKeepEqualElementsInOrder) {
    for (int n = 0; n <= 16; ++n) {
        ManagedList<std::pair<int, int>> list;
        // The keys run 0, 2, 1, 0, 2, 1, so ties begin with the fourth element.
        for (int i = 0; i < n; ++i) list.add({(i * 5) % 3, i});
        list.sort([](const auto& a, const auto& b) { return ascending(a.first, b.first); });
        using Pairs = std::vector<std::pair<int, int>>;
        Pairs expected(list.begin(), list.end());
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        EXPECT_EQ(Pairs(list.begin(), list.end()), expected) << n;
    }
}

TEST(ManagedList, LargeSortsAreSortedAndKeepEveryElement) {
    std::mt19937 random(7);
    for (int n : {17, 50, 333, 4096}) {
        // A modulus of 1 makes all elements equal, 3 gives long runs of ties, and 1000000 gives
        // few.
        for (int mod : {1, 3, 1000000}) {
            ManagedList<int> list;
            for (int i = 0; i < n; ++i) list.add(static_cast<int>(random() % static_cast<unsigned>(mod)));
            // Copied before the list is sorted, so lost or doubled elements show.
            std::vector<int> expected(list.begin(), list.end());
            std::sort(expected.begin(), expected.end());
            list.sort(ascending);
            EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected) << n << " " << mod;
        }
    }
}

// Sorted, reversed and organ-pipe inputs drive the quicksort into its heapsort fallback on some sizes.
TEST(ManagedList, PathologicalInputsSortCorrectly) {
    for (int n : {100, 1000, 5000}) {
        std::vector<std::vector<int>> inputs(3);
        for (int i = 0; i < n; ++i) {
            inputs[0].push_back(i);
            inputs[1].push_back(n - i);
            // For n = 100 this rises from 0 to 49 and then falls from 50 to 1.
            inputs[2].push_back(i < n / 2 ? i : n - i);
        }
        for (auto& input : inputs) {
            ManagedList<int> list;
            for (int v : input) list.add(v);
            list.sort(ascending);
            std::sort(input.begin(), input.end());
            EXPECT_EQ(std::vector<int>(list.begin(), list.end()), input);
        }
    }
}

// A comparison that contradicts itself (the runtime would throw) must not reach outside the list.
TEST(ManagedList, InconsistentComparisonsStayInBounds) {
    std::mt19937 random(11);
    for (int n : {5, 17, 64, 500}) {
        ManagedList<int> list;
        for (int i = 0; i < n; ++i) list.add(i);
        list.sort([&](int, int) { return static_cast<int>(random() % 3) - 1; });
        std::vector<int> values(list.begin(), list.end());
        // The list's order is arbitrary here, so the values are sorted first. Finding 0 to n - 1
        // then shows that none was lost, doubled or taken from outside.
        std::sort(values.begin(), values.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
    }
}

}  // namespace
}  // namespace ringshot
