#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/skins/BlockPalette.h"

namespace ringshot {

// The comfort and accessibility choices, a record of our own stored beside "SETTING_DATA" (which stays
// as it is, so older saves and other players' copies still read it). Every default is the game as it
// always was: with this record absent or at its defaults nothing looks, sounds or plays differently.
//
// Stored as a small JSON object with a version. Reading is forgiving: a field that is missing, of the
// wrong type or out of range keeps its default; unknown fields (from a newer game) are ignored.
struct ComfortData {
    static constexpr int kVersion = 1;
    // The text sizes the settings screen offers, smallest first; 1 is the scenes' own size.
    static constexpr float kTextScales[] = {1.0f, 1.25f, 1.5f};

    PaletteKind palette = PaletteKind::Standard;
    bool symbols = false;     // every block colour also carries its symbol
    bool leftHanded = false;  // the remote and the held piece in the left hand
    bool seated = false;      // the ring at a seated player's eye height
    float textScale = 1.0f;
    bool reducedEffects = false;
    bool monoAudio = false;

    std::string toJson() const;
    // Empty when the text is no JSON object at all; otherwise each field as far as it reads.
    static std::optional<ComfortData> fromJson(std::string_view text);

    friend bool operator==(const ComfortData&, const ComfortData&) = default;
};

}  // namespace ringshot
