/*
 * Plays tweens by forwarding to a shared TweenWorld, and keeps track of which runner is current.
 * The creation calls make an entry in the world and return a handle holding the world and the
 * entry's id; Tick then passes time on to the world. Separately, ScopedCurrent guards push runners
 * onto a process-wide list, whose last element Current returns.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/tween/detail/TweenWorld.h"

namespace Engine {

namespace {

// Installed runners, innermost last.
std::vector<TweenRunner*>& Installed() {
    static std::vector<TweenRunner*> installed;
    return installed;
}

}  // namespace

// The runner must outlive the guard, which keeps only its address.
TweenRunner::ScopedCurrent::ScopedCurrent(TweenRunner& runner) : _runner(&runner) {
    Installed().push_back(_runner);
}

// Searches from the back, so guards may end out of order, and a runner installed twice loses its
// innermost entry: A, B, A becomes A, B.
TweenRunner::ScopedCurrent::~ScopedCurrent() {
    std::vector<TweenRunner*>& installed = Installed();
    auto it = std::find(installed.rbegin(), installed.rend(), _runner);
    if (it != installed.rend())
        installed.erase(std::next(it).base());
}

// Handles keep only a weak pointer to this world, so holding one does not keep the world alive.
TweenRunner::TweenRunner() : _world(std::make_shared<detail::TweenWorld>()) {}

TweenRunner::~TweenRunner() {
    // While the runner is still whole: OnKill callbacks and cancelled tasks may still reach it.
    _world->KillAll(false);
}

// The innermost runner wins. Having none is a setup error and throws; ask HasCurrent first where
// that is a normal case.
TweenRunner& TweenRunner::Current() {
    if (Installed().empty()) {
        throw std::logic_error(
            "no TweenRunner is installed: the composition root keeps a TweenRunner::ScopedCurrent for the "
            "runner it ticks");
    }
    return *Installed().back();
}

bool TweenRunner::HasCurrent() {
    return !Installed().empty();
}

void TweenRunner::Reserve(size_t tweens, size_t sequences) {
    _world->Reserve(tweens, sequences);
}

void TweenRunner::SetPlainEasing(bool plain) {
    _world->SetPlainEasing(plain);
}

bool TweenRunner::PlainEasing() const {
    return _world->PlainEasing();
}

size_t TweenRunner::TweenCapacity() const {
    return _world->TweenCapacity();
}

size_t TweenRunner::SequenceCapacity() const {
    return _world->SequenceCapacity();
}

// Tweens set to unscaled time advance by the second delta, so a first delta of 0 freezes only
// those on game time.
void TweenRunner::Tick(float deltaTime, float unscaledDeltaTime) {
    _world->Tick(deltaTime, unscaledDeltaTime);
}

// The false says that no start was given, and the zero after it is a mere placeholder: the getter
// supplies the start once the delay is over. Whatever the two functions capture must stay valid
// until the tween ends. The other To overloads differ only in the value type.
Tween TweenRunner::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration) {
    return {_world,
            _world->CreateValue<float>({std::move(getter), std::move(setter)}, false, 0.0f, end, duration)};
}

Tween TweenRunner::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float duration) {
    return {_world,
            _world->CreateValue<Vector2>({std::move(getter), std::move(setter)}, false, {}, end, duration)};
}

Tween TweenRunner::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration) {
    return {_world,
            _world->CreateValue<Vector3>({std::move(getter), std::move(setter)}, false, {}, end, duration)};
}

Tween TweenRunner::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                      float duration) {
    return {_world,
            _world->CreateValue<Vector4>({std::move(getter), std::move(setter)}, false, {}, end, duration)};
}

Tween TweenRunner::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration) {
    return {_world,
            _world->CreateValue<Color>({std::move(getter), std::move(setter)}, false, {}, end, duration)};
}

// Here the flag is true and the given start counts. With no getter the target cannot be read,
// which SetBlendable needs.
Tween TweenRunner::FromTo(std::function<void(float)> setter, float start, float end, float duration) {
    return {_world, _world->CreateValue<float>({nullptr, std::move(setter)}, true, start, end, duration)};
}

Tween TweenRunner::FromTo(std::function<void(Vector2)> setter, Vector2 start, Vector2 end, float duration) {
    return {_world, _world->CreateValue<Vector2>({nullptr, std::move(setter)}, true, start, end, duration)};
}

Tween TweenRunner::FromTo(std::function<void(Vector3)> setter, Vector3 start, Vector3 end, float duration) {
    return {_world, _world->CreateValue<Vector3>({nullptr, std::move(setter)}, true, start, end, duration)};
}

Tween TweenRunner::FromTo(std::function<void(Vector4)> setter, Vector4 start, Vector4 end, float duration) {
    return {_world, _world->CreateValue<Vector4>({nullptr, std::move(setter)}, true, start, end, duration)};
}

Tween TweenRunner::FromTo(std::function<void(Color)> setter, Color start, Color end, float duration) {
    return {_world, _world->CreateValue<Color>({nullptr, std::move(setter)}, true, start, end, duration)};
}

// The kind selects the transform property to animate. The last argument is the rotate mode, which
// only the rotation tweens fill in.
Tween TweenRunner::Move(Transform& transform, Vector3 end, float duration) {
    return {_world, _world->CreateTransform(detail::TweenKind::Position, transform, end, duration, {})};
}

Tween TweenRunner::LocalMove(Transform& transform, Vector3 end, float duration) {
    return {_world, _world->CreateTransform(detail::TweenKind::LocalPosition, transform, end, duration, {})};
}

Tween TweenRunner::Scale(Transform& transform, Vector3 end, float duration) {
    return {_world, _world->CreateTransform(detail::TweenKind::LocalScale, transform, end, duration, {})};
}

// All three axes end at the same value, whatever their proportions at the start: scaling (1, 2, 1)
// to 2 ends at (2, 2, 2).
Tween TweenRunner::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3{end, end, end}, duration);
}

// The angles go to the world unconverted along with the mode, since the mode decides the path:
// from 350 to 10 degrees, FullRotation turns back through 340 degrees.
Tween TweenRunner::Rotate(Transform& transform, Vector3 endAngles, float duration, RotateMode mode) {
    return {_world,
            _world->CreateTransform(detail::TweenKind::Rotation, transform, endAngles, duration, mode)};
}

Tween TweenRunner::LocalRotate(Transform& transform, Vector3 endAngles, float duration, RotateMode mode) {
    return {_world,
            _world->CreateTransform(detail::TweenKind::LocalRotation, transform, endAngles, duration, mode)};
}

Sequence TweenRunner::NewSequence() {
    return {_world, _world->CreateSequence()};
}

// Matches by address, so pass the same pointer that SetTarget received; a base-class pointer to
// the same object can differ.
size_t TweenRunner::KillTweensOf(const void* target, bool complete) {
    return _world->KillTweensOf(target, complete);
}

void TweenRunner::KillAll(bool complete) {
    _world->KillAll(complete);
}

size_t TweenRunner::ActiveCount() const {
    return _world->ActiveCount();
}

}  // namespace Engine
