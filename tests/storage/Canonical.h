/*
 * Turns records into text, so that two of them can be compared as plain strings and a mismatch can
 * be read in the test output. The canonical overloads build on three helpers, for strings, floats
 * and list state, and the overload for the puzzle table calls the one for a single row. A change
 * to a separator or a field order here breaks the comparison with the peer's text.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/RankingData.h"
#include "storage/BlockSetData.h"
#include "storage/PuzzleRankingData.h"
#include "storage/SettingData.h"

// The canonical value text that the Mono peer prints for a record (Peer.cs, Canonical): exact floats,
// escaped strings, and the list state.
namespace ringshot::test {

// Escapes bytes, not characters, so a UTF-8 "é" becomes %C3%A9. Commas, '=' and brackets are
// escaped too, which keeps a name apart from the separators around it.
inline std::string esc(const std::string& s) {
    std::string out;
    // Unsigned, because a negative char would widen to something like FFFFFFC3 and be cut off by
    // the small buffer.
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     std::string_view(" /:._-").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The bit pattern makes the comparison exact: 1.0f gives 0x3F800000, and -0.0f differs from 0.0f.
inline std::string bits(float f) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", std::bit_cast<std::uint32_t>(f));
    return text;
}

// Capacity, size, version: a new list after one add gives 4/1/1.
template <class T>
std::string state(const ManagedList<T>& list) {
    return std::to_string(list.capacity()) + "/" + std::to_string(list.size()) + "/" +
           std::to_string(list.version());
}

inline std::string canonical(const RankingData& r) {
    return "name=" + esc(r.name) + " score=" + std::to_string(r.score) + " playtime=" + bits(r.playtime) +
           " date=" + esc(r.date);
}

inline std::string canonical(const BlockSetData& b) {
    std::string names;
    bool first = true;
    for (const auto& name : b.UnlockedBlockList) {
        names += (first ? "" : ",") + esc(name);
        first = false;
    }
    return "coins=" + std::to_string(b._coinCount) + " list=" + state(b.UnlockedBlockList) + "[" + names +
           "] selected=" + esc(b._selectedBlockName);
}

inline std::string canonical(const SettingData& s) {
    return "music=" + bits(s.MusicVolume) + " sfx=" + bits(s.SFXVolume);
}

inline std::string canonical(const PuzzleRankingData& p) {
    std::string rows;
    bool first = true;
    for (const auto& row : p.Datas) {
        rows += (first ? "{" : ";{") + canonical(row) + "}";
        first = false;
    }
    return "datas=" + state(p.Datas) + "[" + rows + "]";
}

}  // namespace ringshot::test
