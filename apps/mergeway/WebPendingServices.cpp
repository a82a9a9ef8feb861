// ---- seam: browser services still to come ----
// The web build's stand-ins for the two desktop services that have no browser form yet: web requests
// (libcurl on the desktop) and the local SDK's analytics file (SQLite on the desktop). Until the
// fetch-based client and the SQLite-free analytics sink replace this file, the web game has no
// network (every request ends with a connection error, so the game keeps its authored
// configuration) and records no analytics (the SDK logs once that it cannot open its file and goes
// on without). Web build only.

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/net/WebClient.h"
#include "engine/tasks/Scheduler.h"

#include "game/services/AnalyticsStore.h"

namespace Engine::Net {

namespace detail {
struct MultiState {};
}  // namespace detail

namespace {

Task<WebResponse> Unreachable(std::string url) {
    WebResponse response;
    response.result = WebResult::ConnectionError;
    response.error = "no network in this build (" + DescribeUrl(url) + ")";
    co_return response;
}

}  // namespace

const char* WebResultName(WebResult result) {
    switch (result) {
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::DataProcessingError:
            return "DataProcessingError";
        case WebResult::TimedOut:
            return "TimedOut";
    }
    return "?";
}

const WebResponse& WebResponse::EnsureSuccess(const std::string& url) const {
    if (result != WebResult::Success)
        throw WebRequestError(result, status, DescribeUrl(url) + ": " + error);
    return *this;
}

bool IsHttpUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t hostStart = 0;
    if (lower.starts_with("http://"))
        hostStart = 7;
    else if (lower.starts_with("https://"))
        hostStart = 8;
    else
        return false;
    return url.size() > hostStart && url[hostStart] != '/';
}

std::string DescribeUrl(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const size_t schemeEnd = shown.find("://");
    if (schemeEnd != std::string::npos) {
        const size_t hostStart = schemeEnd + 3;
        const size_t at = shown.find('@', hostStart);
        if (at != std::string::npos && at < shown.find('/', hostStart))
            shown.erase(hostStart, at + 1 - hostStart);
    }
    return shown;
}

WebClient::WebClient() : _state(std::make_shared<detail::MultiState>()) {}

WebClient::~WebClient() = default;

Task<WebResponse> WebClient::Get(WebRequest request, CancellationToken ct) {
    if (!IsHttpUrl(request.url))
        throw std::invalid_argument("web requests fetch only http and https addresses, not \"" +
                                    DescribeUrl(request.url) + "\"");
    Scheduler::RequireCurrent();
    ct.ThrowIfCancellationRequested();
    return Unreachable(std::move(request.url));
}

size_t WebClient::InFlight() const {
    return 0;
}

}  // namespace Engine::Net

namespace Services {

AnalyticsStore::AnalyticsStore(std::filesystem::path path, Mode) : _path(std::move(path)) {
    throw Error(_path.string() + ": analytics are not recorded in this build");
}

AnalyticsStore::~AnalyticsStore() = default;

void AnalyticsStore::Append(const AnalyticsRow&) {
    throw Error(_path.string() + ": analytics are not recorded in this build");
}

std::vector<AnalyticsRow> AnalyticsStore::ReadAll() const {
    return {};
}

}  // namespace Services
// ---- end of seam ----
