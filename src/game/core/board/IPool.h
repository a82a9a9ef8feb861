#pragma once
// A pool of reusable scene components: Get hands one out (active, scale one), Return takes one back.

#include <memory>

namespace CoreMechanic::Entities {

template <typename T>
class IPool {
public:
    virtual ~IPool() = default;

    virtual std::shared_ptr<T> Get() = 0;
    virtual void Return(T& item) = 0;
};

}  // namespace CoreMechanic::Entities
