#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ringshot {

// The synthesised clips of the effect players in event order, for the scenes that build them:
// Effector::mEffect, CommonEffector::mEffect and BGMPlayer::m_BGMLists.
class EffectSounds {
public:
    static std::vector<std::shared_ptr<const AudioClip>> effector();
    static std::vector<std::shared_ptr<const AudioClip>> commonEffector();
    static std::vector<std::shared_ptr<const AudioClip>> music();
};

}  // namespace ringshot
