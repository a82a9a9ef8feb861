#pragma once
// A handle to a sequence: a timeline of nested tweens and callbacks that plays as one tween.
//
//     runner.NewSequence()
//         .Append(runner.Move(transform, next, moveTime).SetEase(Ease::Linear))
//         .Join(runner.LocalRotate(bone, bent, moveTime))  // starts with the move
//         .AppendCallback()                                // a time marker at the move's end
//         .Join(runner.LocalRotate(bone, recoil, 0.1f));   // starts at the marker
//
// Append places an item at the current end of the timeline; Join starts it at the same time as the
// most recently appended tween or callback; Insert places it at a given time. A sequence is built
// before it starts playing (its first Tick) and while it is not nested in another; editing it later
// throws std::logic_error. Appending a tween that has ended does nothing; appending to a sequence
// that has ended kills the tween. A nested tween may not loop endlessly (std::invalid_argument).
//
// The sequence owns its nested tweens: they play on its time, never on their own, and end with it.
// Its loops replay the nested tweens from the values they started with (Restart), play the timeline
// backwards (Yoyo), or offset each nested tween by its change once more per loop (Incremental). Its
// easing (Linear unless set) maps the sequence's time onto the timeline.

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    // An empty callback marks a time for the joins that follow.
    Sequence& AppendCallback(std::function<void()> callback = {});
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
    Sequence& AppendInterval(float seconds);
    // Moves everything already in the timeline later by seconds.
    Sequence& PrependInterval(float seconds);

    // The chain options of Tween, returning the sequence.
    Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    Sequence& SetEase(Ease ease, float parameter) { return Self(Tween::SetEase(ease, parameter)); }
    Sequence& SetEase(Ease ease, float amplitude, float period) {
        return Self(Tween::SetEase(ease, amplitude, period));
    }
    Sequence& SetEase(const AnimationCurve& curve) { return Self(Tween::SetEase(curve)); }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(count, type));
    }
    Sequence& SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    Sequence& SetTarget(const void* target) { return Self(Tween::SetTarget(target)); }
    Sequence& OnUpdate(std::function<void()> callback) { return Self(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnComplete(std::function<void()> callback) {
        return Self(Tween::OnComplete(std::move(callback)));
    }
    Sequence& OnKill(std::function<void()> callback) { return Self(Tween::OnKill(std::move(callback))); }
    Sequence& SetLink(const CancellationToken& token) { return Self(Tween::SetLink(token)); }
    Sequence& SetLink(GameObject& object) { return Self(Tween::SetLink(object)); }
    Sequence& Pause() { return Self(Tween::Pause()); }
    Sequence& Play() { return Self(Tween::Play()); }
    // Values belong to the nested tweens.
    Sequence& SetRelative(bool) = delete;
    Sequence& SetBlendable(bool) = delete;

private:
    friend class TweenRunner;

    Sequence(std::weak_ptr<detail::TweenWorld> world, uint64_t id) : Tween(std::move(world), id) {}
    Sequence& Self(Tween&) { return *this; }
};

}  // namespace Engine
