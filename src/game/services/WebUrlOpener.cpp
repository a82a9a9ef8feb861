#include "game/services/WebUrlOpener.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

namespace Services {

bool WebUrlOpener::Open(const std::string& url) {
    if (!Engine::Net::IsHttpUrl(url)) {
        Engine::Log::Warning("not opening \"" + Engine::Net::DescribeUrl(url) +
                             "\": only http and https addresses open");
        return false;
    }
    // The address goes to the browser as a string argument, never as script text. A tab opened with
    // noopener gives no handle back, so a blocked one cannot be told from an opened one.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace Services
