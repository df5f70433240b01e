/*
 * Converts the comfort choices to JSON text and back. The two directions meet only in the key
 * names, so a key renamed in one but not the other makes that choice fall back to its default on
 * load.
 */
#include "frontend/settings/ComfortData.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace ringshot {

namespace {

using nlohmann::json;

void readBool(const json& object, const char* key, bool& field) {
    if (auto it = object.find(key); it != object.end() && it->is_boolean()) field = it->get<bool>();
}

}  // namespace

std::string ComfortData::toJson() const {
    const json object = {
        {"version", kVersion},
        {"palette", std::string(BlockPalette::name(palette))},
        {"symbols", symbols},
        {"leftHanded", leftHanded},
        {"seated", seated},
        {"textScale", textScale},
        {"reducedEffects", reducedEffects},
        {"monoAudio", monoAudio},
    };
    return object.dump();
}

std::optional<ComfortData> ComfortData::fromJson(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // broken text and valid JSON such as [1] both end in nullopt.
    const json object = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object()) return std::nullopt;
    ComfortData data;
    if (auto it = object.find("palette"); it != object.end() && it->is_string())
        if (std::optional<PaletteKind> kind = BlockPalette::fromName(it->get<std::string>()))
            data.palette = *kind;
    readBool(object, "symbols", data.symbols);
    readBool(object, "leftHanded", data.leftHanded);
    readBool(object, "seated", data.seated);
    readBool(object, "reducedEffects", data.reducedEffects);
    readBool(object, "monoAudio", data.monoAudio);
    // Only the offered sizes: a huge or tiny scale would make every menu unreadable with no way back.
    if (auto it = object.find("textScale"); it != object.end() && it->is_number()) {
        const double scale = it->get<double>();
        // Snaps to the exact offered float, which the settings panel later looks up by equality:
        // 1.2504 becomes 1.25, while 1.3 matches nothing and leaves 1.
        for (float offered : kTextScales)
            if (std::isfinite(scale) && std::fabs(scale - offered) < 1e-3) data.textScale = offered;
    }
    return data;
}

}  // namespace ringshot
