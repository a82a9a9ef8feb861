#pragma once
// The browser's fetch as FetchClient drives it: start a GET, ask each frame whether it has ended,
// abort it. Kept this small so the client's logic (time-out, cancellation, how an ending maps to a
// WebResult) runs natively over a fake, and in the browser over BrowserFetch.

#include <cstddef>
#include <optional>
#include <string>

namespace Engine::Net {

struct FetchEnding {
    enum class Kind {
        Answered,      // a status came (the body too, when it was kept)
        NetworkError,  // no answer: refused, unknown host, offline, refused by the page's policy
        BodyTooLarge,  // the body passed maxBodyBytes; what arrived is dropped
        BrokenBody,    // the answer broke off while its body was read
    };
    Kind kind = Kind::NetworkError;
    long status = 0;
    std::string body;
    std::string error;
};

class IFetchTransport {
public:
    virtual ~IFetchTransport() = default;

    // Starts a GET of url (redirects followed) and returns its id. When keepBody is false the body is
    // not read at all.
    virtual int Start(const std::string& url, bool keepBody, size_t maxBodyBytes) = 0;
    // How the request ended, once; nothing while it runs. The id is spent once an ending is returned.
    virtual std::optional<FetchEnding> Poll(int id) = 0;
    // Drops a request that has not ended; its ending is never returned.
    virtual void Abort(int id) = 0;
};

}  // namespace Engine::Net
