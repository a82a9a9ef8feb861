#pragma once
// What levels and bonus packs share: a name, the flag that lets a level be drawn when its group is
// shuffled, and a hash code that remote data and saved records refer to it by.

#include <cstdint>
#include <string>
#include <utility>

namespace CoreMechanic::Map {

class LevelBase {
public:
    virtual ~LevelBase() = default;

    // The asset's name (its file name without extension); reported to analytics.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool UseInRandom() const { return _useInRandom; }
    void SetUseInRandom(bool useInRandom) { _useInRandom = useInRandom; }

    virtual int32_t HashCode() const = 0;

protected:
    LevelBase() = default;
    LevelBase(const LevelBase&) = default;
    LevelBase& operator=(const LevelBase&) = default;

private:
    std::string _name;
    bool _useInRandom = false;
};

}  // namespace CoreMechanic::Map
