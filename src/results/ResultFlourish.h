#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "storage/PuzzleRankingData.h"

namespace ringshot {

class AudioSource;
class GameObject;
class TextMesh;

// The banner over a fresh result that beats the table: "NEW BEST!" above every stored score, "TOP
// TEN!" for a place in the table, nothing otherwise. It comes in with a sound and beats gently while
// the result is shown.
class ResultFlourish : public Component {
public:
    enum class Kind { None, TopTen, NewBest };

    // --- set by the scene ---
    Ref<GameObject> Banner;
    Ref<TextMesh> Text;
    Ref<AudioSource> Sound;

    // What a result of `score` in `playtime` earns against the table as it stands before it is entered.
    static Kind kindFor(const PuzzleRankingData& table, std::int32_t score, float playtime);

    void Show(Kind kind);
    Kind shown() const { return shown_; }

    void Update() override;

private:
    Kind shown_ = Kind::None;
    float age_ = 0.0f;
};

}  // namespace ringshot
