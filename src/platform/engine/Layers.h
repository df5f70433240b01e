#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace ringshot {

// The named collision layers. A layer is an index; a mask has bit (1 << index) set for each layer in it.
struct Layers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Controller = 8;
    static constexpr int KeyButton = 9;
    static constexpr int Block = 10;

    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    struct Named {
        std::string_view name;
        int index;
    };
    static constexpr Named kTable[] = {
        {"Default", Default},     {"UI", UI},       {"Controller", Controller},
        {"KeyButton", KeyButton}, {"Block", Block},
    };

    // -1 for a name that is not a layer.
    static constexpr int NameToLayer(std::string_view name) {
        for (const Named& entry : kTable)
            if (entry.name == name) return entry.index;
        return -1;
    }
    static constexpr std::string_view LayerToName(int index) {
        for (const Named& entry : kTable)
            if (entry.index == index) return entry.name;
        return {};
    }
    static constexpr std::uint32_t maskOf(int index) { return index < 0 ? 0u : (1u << index); }
    static constexpr std::uint32_t GetMask(std::initializer_list<std::string_view> names) {
        std::uint32_t mask = 0;
        for (std::string_view name : names) mask |= maskOf(NameToLayer(name));
        return mask;
    }
};

}  // namespace ringshot
