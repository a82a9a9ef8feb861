#pragma once
// `mergeway --screenshots DIR [--sizes WxH,...] [--script FILE]`: the same scripted scene played in a
// window of each device size in turn, its safe area applied through the safe-area applier, and the
// last frame written as DIR/WxH.png. Every run starts from a fresh game (progress in memory, the same
// random state, analytics into a folder that is removed afterwards), so the sizes show the same moment
// of the same game. The screen must hold the largest window (under Xvfb: -screen 0 WxHx24 at least
// that big); a size that does not fit stops the tool with the screen it would need.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "engine/core/Random.h"

#include "DeviceSizes.h"
#include "FatalErrors.h"
#include "Game.h"
#include "Script.h"

namespace App {

class DeviceScreenshots {
public:
    // A scene runs at most this many frames (five minutes at 60 per second).
    static constexpr int64_t kMaxFrames = 18000;

    struct Request {
        std::filesystem::path directory;
        std::vector<DeviceSize> sizes;
        Script scene;
        // Copied for every size; its safe area is the size's.
        Game::Options session;
        Engine::RandomState seed;
    };

    // The scene without --script: the first stage of a fresh game, once it has popped in under the
    // level panel.
    static Script DefaultScene();

    // Writes one picture per size, naming each on `out`; error lines go to `errors`. Returns the exit
    // status: 0 when every picture was written, 1 otherwise (a game that failed, a screen too small,
    // a directory that cannot be written).
    static int Run(const Request& request, FatalErrors& fatal, std::ostream& out, std::ostream& errors);
};

}  // namespace App
