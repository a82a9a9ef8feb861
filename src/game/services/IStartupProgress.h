#pragma once
// How far the SDK layer's start-up has come, for the loading screen: a fraction from 0 to 1, and
// whether it is done.

namespace Services {

class IStartupProgress {
public:
    virtual ~IStartupProgress() = default;

    virtual float Progress() const = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace Services
