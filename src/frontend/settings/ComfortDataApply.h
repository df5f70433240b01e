#pragma once

#include <string_view>

#include "frontend/settings/ComfortData.h"
#include "platform/engine/Component.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

// Loads the comfort choices from the store when it starts and applies them: the block look (palette and
// symbols), reduced effects, the hand the game lays out for, the text size and mono sound. The remote's
// hand and the seated height are read from Data by the desktop and VR front ends every frame. Like the
// volumes, the choices are class-wide and reach the store when the settings screen closes.
class ComfortDataApply : public Component {
public:
    static constexpr std::string_view COMFORTDATA_KEY = "COMFORT_DATA";

    static inline WorldLocal<ComfortData> Data;

    // Reads "COMFORT_DATA"; the defaults when it is absent, empty or no JSON object (logged).
    static void LoadData();
    // Writes Data under "COMFORT_DATA" without flushing the store to disk.
    static void SaveData();
    // Pushes Data to what draws and plays; the defaults restore the game's own look and sound exactly.
    static void ApplyData();

    void Start() override;
};

}  // namespace ringshot
