#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "storage/IntroSort.h"

namespace ringshot {

// An emulation of the reference runtime's System.Collections.Generic.List<T> (Mono 6.8, the peer the
// save format is checked against). Besides the elements it tracks what the runtime serialises: the length
// of the backing array `_items` (capacity()), `_size` (size()) and the change counter `_version`
// (version()). Every operation changes them exactly as the runtime does, so a record whose lists went
// through the same operations is written to the same bytes:
//   - capacity grows 0, 4, 8, 16, ... when an add or insert finds the array full;
//   - add, insert, removeAt, remove (when found), set, reverse and sort each add 1 to the version; sort
//     does so even on an empty list; clear always does; removeRange only when it removes something;
//   - trimExcess changes only the capacity.
// Indexes out of range are programming errors (the runtime throws); here they assert and do nothing.
template <class T>
class ManagedList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = typename std::vector<T>::iterator;

    ManagedList() = default;
    ManagedList(std::initializer_list<T> items) {
        for (const T& item : items) add(item);
    }

    // A list exactly as a stream described it (used by the readers): the elements, the length of the
    // backing array and the change counter. Requires items.size() <= capacity.
    static ManagedList restore(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
        assert(static_cast<std::int64_t>(items.size()) <= capacity);
        ManagedList list;
        list.items_ = std::move(items);
        list.capacity_ = std::max<std::int32_t>(capacity, static_cast<std::int32_t>(list.items_.size()));
        list.version_ = version;
        return list;
    }

    std::int32_t size() const { return static_cast<std::int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t version() const { return version_; }

    const T& operator[](std::int32_t index) const {
        assert(index >= 0 && index < size());
        return items_[static_cast<std::size_t>(index)];
    }
    // Mutable access to an element in place, without a version change: the equivalent of changing a field
    // of a class-typed element (`Datas[rank].name = name`). Replacing the element is set().
    T& operator[](std::int32_t index) {
        assert(index >= 0 && index < size());
        return items_[static_cast<std::size_t>(index)];
    }
    // The indexer's setter (`list[index] = value`), which counts as a change.
    void set(std::int32_t index, T value) {
        if (!inRange(index, size())) return;
        items_[static_cast<std::size_t>(index)] = std::move(value);
        ++version_;
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const std::vector<T>& items() const { return items_; }

    void add(T item) {
        if (size() == capacity_) ensureCapacity(size() + 1);
        items_.push_back(std::move(item));
        ++version_;
    }

    void insert(std::int32_t index, T item) {
        if (!inRange(index, size() + 1)) return;
        if (size() == capacity_) ensureCapacity(size() + 1);
        items_.insert(items_.begin() + index, std::move(item));
        ++version_;
    }

    void removeAt(std::int32_t index) {
        if (!inRange(index, size())) return;
        items_.erase(items_.begin() + index);
        ++version_;
    }

    // Removes the first element equal to `item`; false (and no change) when there is none.
    bool remove(const T& item) {
        std::int32_t index = indexOf(item);
        if (index < 0) return false;
        removeAt(index);
        return true;
    }

    void removeRange(std::int32_t index, std::int32_t count) {
        if (index < 0 || count < 0 || index > size() - count) {
            assert(!"ManagedList::removeRange out of range");
            return;
        }
        if (count > 0) {
            items_.erase(items_.begin() + index, items_.begin() + index + count);
            ++version_;
        }
    }

    void clear() {
        items_.clear();
        ++version_;
    }

    void reverse() {
        std::reverse(items_.begin(), items_.end());
        ++version_;
    }

    // Sorts with a C#-style comparison (negative, zero or positive int) by the runtime's own introsort,
    // so that elements that compare equal end up in the same order as on the peer.
    template <class Comparison>
    void sort(Comparison comparison) {
        if (items_.size() > 1) introSort(std::span<T>(items_), comparison);
        ++version_;
    }

    // Shrinks the capacity to the size when less than 90% of it is used, like the runtime's TrimExcess.
    void trimExcess() {
        auto threshold = static_cast<std::int32_t>(static_cast<double>(capacity_) * 0.9);
        if (size() < threshold) capacity_ = size();
    }

    std::int32_t indexOf(const T& item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<std::int32_t>(it - items_.begin());
    }
    bool contains(const T& item) const { return indexOf(item) >= 0; }

    friend bool operator==(const ManagedList& a, const ManagedList& b) {
        return a.capacity_ == b.capacity_ && a.version_ == b.version_ && a.items_ == b.items_;
    }

private:
    static constexpr std::int32_t kDefaultCapacity = 4;
    static constexpr std::int32_t kMaxArrayLength = 0x7FEFFFFF;

    static bool inRange(std::int32_t index, std::int32_t limit) {
        bool ok = index >= 0 && index < limit;
        assert(ok && "ManagedList index out of range");
        return ok;
    }

    void ensureCapacity(std::int32_t min) {
        if (capacity_ >= min) return;
        std::int64_t next = capacity_ == 0 ? kDefaultCapacity : std::int64_t{capacity_} * 2;
        if (next > kMaxArrayLength) next = kMaxArrayLength;
        if (next < min) next = min;
        capacity_ = static_cast<std::int32_t>(next);
    }

    std::vector<T> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace ringshot
