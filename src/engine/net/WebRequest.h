#pragma once
// What one web request asks for and how it ended. A request is an HTTP(S) GET of an address; the
// response carries how it ended (WebResult), the HTTP status and the body. WebRequestError is the
// failure that EnsureSuccess() raises for every ending other than Success, so callers that only care
// whether a request worked catch exactly that type.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Engine::Net {

enum class WebResult {
    Success,              // the server answered with a status below 400
    ConnectionError,      // no connection: refused, host not found, reset, no route
    ProtocolError,        // the server answered with an HTTP error status (400 and above)
    DataProcessingError,  // the answer could not be read: broken, or a body larger than the limit
    TimedOut,             // the request did not end within its time-out
};

const char* WebResultName(WebResult result);

// True for an address whose scheme is http or https (any letter case), with a host after "//".
bool IsHttpUrl(const std::string& url);
// The address as it may be logged: without its query, fragment and user information, which may carry
// keys.
std::string DescribeUrl(const std::string& url);

struct WebRequest {
    // The largest body kept by default; a larger body ends the request with DataProcessingError.
    static constexpr size_t kDefaultMaxBodyBytes = 16u << 20;

    std::string url;
    // Seconds the whole request may take, connection included; 0 or less sets none.
    double timeoutSeconds = 0;
    // False: the body is read and dropped as it arrives (a reachability probe needs only the status).
    bool keepBody = true;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

class WebRequestError : public std::runtime_error {
public:
    WebRequestError(WebResult result, long status, const std::string& message)
        : std::runtime_error(message), _result(result), _status(status) {}

    WebResult Result() const { return _result; }
    long Status() const { return _status; }

private:
    WebResult _result;
    long _status;
};

struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    long status = 0;    // the HTTP status of the last answer; 0 when none came
    std::string body;   // empty when the request asked not to keep it
    std::string error;  // why the request failed; empty on success

    bool Succeeded() const { return result == WebResult::Success; }
    // Throws WebRequestError naming the address for every ending other than Success.
    const WebResponse& EnsureSuccess(const std::string& url) const;
};

}  // namespace Engine::Net
