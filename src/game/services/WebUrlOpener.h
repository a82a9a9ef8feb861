#pragma once
// Opens a web address from the web build: in a new browser tab, with no link back to the game's page
// (noopener). Only http and https addresses open, as on the desktop. Web build only.

#include <string>

#include "game/services/UrlOpener.h"

namespace Services {

class WebUrlOpener final : public IUrlOpener {
public:
    // Refuses (false, with a log line) anything but an http or https address.
    bool Open(const std::string& url) override;
};

}  // namespace Services
