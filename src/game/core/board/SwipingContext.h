#pragma once
// The scope of one swipe's movement: while it lives the manager reports IsSwiping and ignores swipes;
// it ends on every way out of its scope, an exception included.

namespace CoreMechanic {

class EntitiesManager;

class SwipingContext {
public:
    explicit SwipingContext(EntitiesManager& manager);
    ~SwipingContext() { Close(); }
    SwipingContext(const SwipingContext&) = delete;
    SwipingContext& operator=(const SwipingContext&) = delete;

    // Ends the scope early; the destructor then does nothing.
    void Close();

private:
    EntitiesManager* _manager;
};

}  // namespace CoreMechanic
