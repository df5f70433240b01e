#pragma once

#include <map>
#include <string>
#include <variant>

namespace ringshot {

// Bytes stored by some other program where the game keeps its values. The store never hands them out as
// a value, but keeps them (and can set them aside) so nothing in the file is lost by reading it.
struct PreferenceBlob {
    std::string bytes;
    bool operator==(const PreferenceBlob&) const = default;
};

using PreferenceValue = std::variant<int, float, std::string, PreferenceBlob>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

// Every value of a store as of one write: the store's file counts its writes, and its backup copy
// carries the count of the write it was made from, so the two can be told apart when they differ.
struct PreferenceSnapshot {
    PreferenceValues values;
    long long generation = 0;
};

}  // namespace ringshot
