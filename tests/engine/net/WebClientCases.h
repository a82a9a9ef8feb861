#pragma once
// The cases both request clients (the libcurl WebClient and the web build's FetchClient) are run
// against, so that the two agree: which answered statuses count as success, and which addresses are
// refused before any request starts.

#include <array>

namespace Engine::Net::Testing {

struct StatusCase {
    long status;
    bool succeeds;  // a status of 400 or more is a failure, whatever the body says
};

inline constexpr std::array kStatusCases = {
    StatusCase{200, true},  StatusCase{204, true},  StatusCase{399, true},  StatusCase{400, false},
    StatusCase{401, false}, StatusCase{403, false}, StatusCase{404, false}, StatusCase{429, false},
    StatusCase{500, false}, StatusCase{503, false},
};

// Only http and https addresses with a host are fetched.
inline constexpr std::array kRefusedUrls = {
    "",        "ftp://127.0.0.1/", "file:///etc/passwd",  "javascript:alert(1)", "127.0.0.1/ok",
    "http://", "http:///path",     "gopher://127.0.0.1/",
};

}  // namespace Engine::Net::Testing
