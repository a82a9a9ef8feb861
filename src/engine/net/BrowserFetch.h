#pragma once
// The page's fetch as a fetch transport (web build only). Each request has an AbortController; the
// body is read chunk by chunk and given up as soon as it passes the limit. What a page may fetch is
// the browser's to decide: an address on another origin answers only when its server allows this
// page (CORS), and is otherwise a NetworkError like a refused connection. A request that keeps no
// body (a reachability probe) is sent without CORS: any answer counts, and its status reads as 0
// where the browser hides it (another origin).

#include <cstddef>
#include <optional>
#include <string>

#include "engine/net/IFetchTransport.h"

namespace Engine::Net {

class BrowserFetch final : public IFetchTransport {
public:
    int Start(const std::string& url, bool keepBody, size_t maxBodyBytes) override;
    std::optional<FetchEnding> Poll(int id) override;
    void Abort(int id) override;
};

}  // namespace Engine::Net
