#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/prefs/PreferenceValue.h"

namespace ringshot {

// What changed in a store since it was last handed to its file: for each key its new value or, when
// empty, its removal; clearAll first removes every key.
struct PreferenceChanges {
    bool clearAll = false;
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> keys;

    bool empty() const { return !clearAll && keys.empty(); }

    // Adds the later changes on top of these: a later value wins, a later clear drops what came before.
    void append(PreferenceChanges later) {
        if (later.clearAll) {
            *this = std::move(later);
            return;
        }
        for (auto& [key, value] : later.keys) keys.insert_or_assign(key, std::move(value));
    }

    // Applies these changes to a full set of values.
    void applyTo(PreferenceValues& values) const {
        if (clearAll) values.clear();
        for (const auto& [key, value] : keys) {
            if (value)
                values.insert_or_assign(key, *value);
            else if (auto it = values.find(key); it != values.end())
                values.erase(it);
        }
    }
};

}  // namespace ringshot
