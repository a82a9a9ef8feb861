/*
 * Forwards timeline edits to the TweenWorld that the handle reaches through a weak pointer, naming
 * the sequence by its id. When that world is gone an edit does nothing, and the sequence is
 * returned either way so that calls chain. Edits that take a tween go through SharedWorld first,
 * which rejects a tween of another runner before the timeline is touched.
 */
#include "engine/tween/Sequence.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/tween/detail/TweenWorld.h"

namespace Engine {

namespace {

using Placement = detail::TweenWorld::Placement;

// The sequence's world, provided the tween belongs to the same runner (std::invalid_argument if not).
std::shared_ptr<detail::TweenWorld> SharedWorld(const std::weak_ptr<detail::TweenWorld>& sequence,
                                                const std::weak_ptr<detail::TweenWorld>& tween) {
    std::shared_ptr<detail::TweenWorld> world = sequence.lock();
    std::shared_ptr<detail::TweenWorld> other = tween.lock();
    if (world && other && world != other)
        throw std::invalid_argument("the tween and the sequence belong to different runners");
    // A tween whose world is gone yields null even if the sequence's world lives, so its id is not
    // passed on.
    return other ? world : nullptr;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto world = SharedWorld(_world, tween._world))
        world->AddTween(_id, Placement::Append, 0, tween._id);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto world = SharedWorld(_world, tween._world))
        world->AddTween(_id, Placement::Join, 0, tween._id);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (auto world = SharedWorld(_world, tween._world))
        world->AddTween(_id, Placement::Insert, atTime, tween._id);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // A callback belongs to no runner, so locking the sequence's own world is enough.
    if (auto world = _world.lock())
        world->AddCallback(_id, Placement::Append, 0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto world = _world.lock())
        world->AddCallback(_id, Placement::Insert, atTime, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The last argument picks the end of the timeline: false appends, true prepends.
    if (auto world = _world.lock())
        world->AddInterval(_id, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto world = _world.lock())
        world->AddInterval(_id, seconds, true);
    return *this;
}

}  // namespace Engine
