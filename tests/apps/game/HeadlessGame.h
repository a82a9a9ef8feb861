#pragma once
// The whole game composed headless in the test's process: the 720x1280 screen, the shipped assets, no
// advertisements and no minimum time on the loading screen. `options` brings the rest (the data
// folder, a practice level, a theme).

#include <memory>
#include <utility>

#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/IKeyValueStore.h"

#include "mergeway/Game.h"

namespace TestSupport {

inline std::unique_ptr<App::Game> HeadlessGame(Engine::Input& input, Engine::IKeyValueStore& store,
                                               App::Game::Options options) {
    options.assetsDirectory = MERGEWAY_ASSETS_DIR;
    options.loadingTime = 0;
    options.noAds = true;
    return std::make_unique<App::Game>(
        std::make_unique<Engine::HeadlessPlatform>(Engine::HeadlessPlatform::kDefaultStep,
                                                   Engine::Vector2Int{720, 1280}),
        input, store, std::move(options));
}

}  // namespace TestSupport
