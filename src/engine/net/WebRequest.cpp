/*
 * Checks and shortens addresses for the web clients and turns a failed response into an exception.
 * EnsureSuccess passes its address through DescribeUrl, so the exception text leaves out the query
 * and fragment.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace Engine::Net {

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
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
    const std::string lower = Lower(url.substr(0, 8));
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

}  // namespace Engine::Net
