/*
 * Calls on a tween handle, which holds a weak pointer to the world and an id, become edits of the
 * pooled record behind that id. Option setters look the record up through EditRecord and write its
 * fields, while kills, links and tasks go to the world, because they run callbacks or register
 * with tokens. Playback code in the world reads the fields later, so a setter moves nothing by
 * itself. Queries do the same lookup and answer zero or false when it fails.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tween/detail/TweenWorld.h"

namespace Engine {

namespace {

// Runs edit on the record of a live tween; a handle to an ended tween (or a gone runner) does nothing.
template <typename Edit>
void EditRecord(const std::weak_ptr<detail::TweenWorld>& world, uint64_t id, Edit&& edit) {
    std::shared_ptr<detail::TweenWorld> alive = world.lock();
    if (!alive)
        return;
    if (detail::TweenRecord* record = alive->FindAlive(id))
        edit(*record);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease, Easing::DefaultParameter(ease), 0.0f);
}

Tween& Tween::SetEase(Ease ease, float parameter) {
    return SetEase(ease, parameter, 0.0f);
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) {
        r.ease = ease;
        r.overshoot = amplitude;
        r.period = period;
        // A curve set earlier outranks the ease in EaseFraction, so the flag is cleared here. The
        // curve itself stays in the record, unread.
        r.useCurve = false;
    });
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) {
        r.curve = curve;
        r.useCurve = true;
    });
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) {
        // AddTween copies delay and loops into the item's length when it nests a tween, so a later
        // change here would put the tween out of step with its sequence's timeline.
        detail::TweenWorld::RequireRoot(r, "SetDelay");
        r.delay = std::max(seconds, 0.0f);
    });
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) {
        detail::TweenWorld::RequireRoot(r, "SetLoops");
        // -5 becomes -1 (endless), 0 becomes 1 and 3 stays 3, so playback meets either -1 or a
        // count of at least 1.
        r.loops = count < 0 ? -1 : std::max(count, 1);
        r.loopType = type;
    });
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Read in CaptureStart, once the delay is over. A change after that leaves the captured values
    // as they are.
    EditRecord(_world, _id, [&](detail::TweenRecord& r) { r.relative = relative; });
    return *this;
}

Tween& Tween::SetBlendable(bool blendable) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) {
        // A blendable update reads the target before it writes, so a FromTo tween, which has a
        // setter but no getter, is refused here and not in mid-play. A sequence has no accessor
        // and is refused too.
        if (blendable && !detail::TweenWorld::IsReadable(r))
            throw std::logic_error("SetBlendable on a tween that cannot read its target: give it a getter");
        r.blendable = blendable;
    });
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) { r.unscaled = unscaledTime; });
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) { r.target = target; });
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) { r.onUpdate = std::move(callback); });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) { r.onComplete = std::move(callback); });
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    EditRecord(_world, _id, [&](detail::TweenRecord& r) { r.onKill = std::move(callback); });
    return *this;
}

Tween& Tween::SetLink(const CancellationToken& token) {
    // Goes through the world and not EditRecord, since a token that has already fired ends the
    // tween inside this call.
    if (std::shared_ptr<detail::TweenWorld> world = _world.lock())
        world->SetLink(_id, token);
    return *this;
}

Tween& Tween::SetLink(GameObject& object) {
    return SetLink(object.DestroyToken());
}

void Tween::Kill(bool complete) {
    if (std::shared_ptr<detail::TweenWorld> world = _world.lock())
        world->Kill(_id, complete);
}

void Tween::Complete() {
    Kill(true);
}

Tween& Tween::Pause() {
    EditRecord(_world, _id, [](detail::TweenRecord& r) {
        // Tick looks at the flag of roots and skips nested tweens, so the flag could not hold a
        // nested one.
        detail::TweenWorld::RequireRoot(r, "Pause");
        r.paused = true;
    });
    return *this;
}

Tween& Tween::Play() {
    EditRecord(_world, _id, [](detail::TweenRecord& r) {
        detail::TweenWorld::RequireRoot(r, "Play");
        r.paused = false;
    });
    return *this;
}

bool Tween::IsActive() const {
    std::shared_ptr<detail::TweenWorld> world = _world.lock();
    return world && world->FindAlive(_id);
}

bool Tween::IsPlaying() const {
    std::shared_ptr<detail::TweenWorld> world = _world.lock();
    return world && world->IsPlaying(_id);
}

float Tween::Elapsed(bool includeLoops) const {
    std::shared_ptr<detail::TweenWorld> world = _world.lock();
    const detail::TweenRecord* r = world ? world->FindAlive(_id) : nullptr;
    if (!r || !r->started)
        return 0.0f;
    // Loop index 2 of a 1.5 second tween at position 0.5 gives 2 * 1.5 + 0.5 = 3.5.
    double inLoops = includeLoops ? static_cast<double>(r->loop) * r->duration : 0.0;
    return static_cast<float>(inLoops + r->position);
}

float Tween::Duration(bool includeLoops) const {
    std::shared_ptr<detail::TweenWorld> world = _world.lock();
    const detail::TweenRecord* r = world ? world->FindAlive(_id) : nullptr;
    if (!r)
        return 0.0f;
    if (!includeLoops)
        return static_cast<float>(r->duration);
    // An endless tween of zero length completes on its first update, hence 0 and not infinity.
    if (r->loops < 0)
        return r->duration > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    return static_cast<float>(r->duration * r->loops);
}

int Tween::CompletedLoops() const {
    std::shared_ptr<detail::TweenWorld> world = _world.lock();
    const detail::TweenRecord* r = world ? world->FindAlive(_id) : nullptr;
    if (!r || !r->started)
        return 0;
    // loop is a zero-based index: in the last of three loops it is 2, and the count becomes 3 once
    // the end is reached.
    return static_cast<int>(r->complete ? r->loop + 1 : r->loop);
}

Task<> Tween::ToTask(const CancellationToken& token) {
    if (std::shared_ptr<detail::TweenWorld> world = _world.lock())
        return world->ToTask(_id, token);
    TaskCompletionSource<void> ended;
    Task<> task = ended.GetTask();
    ended.TrySetCanceled();
    return task;
}

}  // namespace Engine
