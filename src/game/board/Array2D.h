/*
 * Stores a two-dimensional grid in one vector, column after column, so the rows of a column lie
 * side by side. Access must stay inside the size given to reset; the check is an assert, which is
 * gone when NDEBUG is defined.
 */
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace ringshot {

// A fixed-size grid addressed (x, y), as the board keeps its cells and aiming targets.
template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int width, int height) { reset(width, height); }

    // Resizes and empties every cell.
    void reset(int width, int height) {
        // A negative size becomes zero, which leaves an empty grid for which contains is false
        // everywhere.
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
        cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), T{});
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    T& operator()(int x, int y) {
        assert(contains(x, y) && "grid index out of range: wrap the column and check the row first");
        return cells_[index(x, y)];
    }
    const T& operator()(int x, int y) const {
        assert(contains(x, y) && "grid index out of range: wrap the column and check the row first");
        return cells_[index(x, y)];
    }

private:
    std::size_t index(int x, int y) const {
        // With height 6, cell (2, 3) is at 2 * 6 + 3 = 15. Both factors are widened before the
        // multiplication.
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<T> cells_;
};

}  // namespace ringshot
