#pragma once
// An effect instance that shows nothing and remembers what was done to it: its tints, stops and fades.
// It plays from Play() until it is stopped or faded (a fade ends at once: there is nothing to run out).

#include <vector>

#include "engine/core/Color.h"

#include "game/effects/IEffectPlayer.h"

namespace Effects {

class QuietEffectPlayer : public IEffectPlayer {
public:
    void Play() { _isPlaying = true; }

    bool IsPlaying() const override { return _isPlaying; }
    void Stop() override;
    void Fade() override;
    void ChangeColor(Engine::Color color) override { _colors.push_back(color); }

    const std::vector<Engine::Color>& Colors() const { return _colors; }
    int StopCount() const { return _stopCount; }
    int FadeCount() const { return _fadeCount; }

private:
    void End();

    bool _isPlaying = false;
    std::vector<Engine::Color> _colors;
    int _stopCount = 0;
    int _fadeCount = 0;
};

}  // namespace Effects
