#include "results/ResultFlourish.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

ResultFlourish::Kind ResultFlourish::kindFor(const PuzzleRankingData& table, std::int32_t score,
                                             float playtime) {
    // The screen enters no result without points and play time; it earns nothing either.
    if (score <= 0 || !(playtime > 0.0f)) return Kind::None;
    bool best = true;
    for (const RankingData& row : table.Datas)
        if (row.score >= score) best = false;
    if (best) return Kind::NewBest;
    PuzzleRankingData entered = table;
    return entered.writeData(RankingData("", score, playtime)) < PuzzleRankingData::kMaxRows ? Kind::TopTen
                                                                                             : Kind::None;
}

void ResultFlourish::Show(Kind kind) {
    shown_ = kind;
    age_ = 0.0f;
    if (Banner) Banner->SetActive(kind != Kind::None);
    if (kind == Kind::None) return;
    if (Text) Text->setText(kind == Kind::NewBest ? "NEW BEST!" : "TOP TEN!");
    if (Sound) Sound->Play();
}

void ResultFlourish::Update() {
    if (shown_ == Kind::None || !Banner) return;
    age_ += Time::deltaTime();
    // Springs in over a third of a second, then beats about once a second.
    const float in = std::min(age_ / 0.33f, 1.0f);
    const float grow = in < 1.0f ? 0.6f + 0.5f * in - 0.1f * in * in : 1.0f + 0.04f * std::sin(age_ * 6.0f);
    Banner->transform()->setLocalScale(vec3(grow));
}

}  // namespace ringshot
