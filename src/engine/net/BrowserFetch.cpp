#include "engine/net/BrowserFetch.h"

#include <emscripten/emscripten.h>

// The JavaScript side keeps every request in Module.mergewayFetches by id until C++ has taken its
// ending (or aborted it); C++ makes room for the body and the error text, so nothing is allocated
// from JavaScript.

// clang-format off
EM_JS(int, mergeway_fetch_start, (const char* url, int keepBody, double maxBodyBytes), {
    var table = Module.mergewayFetches || (Module.mergewayFetches = { next: 1, requests: {} });
    var id = table.next++;
    var request = { ended: false, kind: 1, status: 0, body: new Uint8Array(0), error: "", controller: null };
    table.requests[id] = request;
    function end(kind, error) {
        if (request.ended)
            return;
        request.ended = true;
        request.kind = kind;
        request.error = error || "";
    }
    if (typeof globalThis.fetch !== "function" || typeof globalThis.AbortController !== "function") {
        end(1, "this page has no fetch");
        return id;
    }
    request.controller = new AbortController();
    var signal = request.controller.signal;
    // A request that keeps no body asks only whether the server answers (a reachability probe): it
    // goes without CORS, so a server of another origin that sends no CORS headers still counts as
    // answering; its status is then hidden from the page and reads as 0.
    var options = { method: "GET", redirect: "follow", signal: signal, cache: "no-store",
                    mode: keepBody ? "cors" : "no-cors" };
    globalThis.fetch(UTF8ToString(url), options)
        .then(function(response) {
            request.status = response.status;
            if (!keepBody || !response.body) {
                if (response.body)
                    response.body.cancel().catch(function() {});
                end(0);
                return;
            }
            var length = Number(response.headers.get("Content-Length"));
            if (length > maxBodyBytes) {
                request.controller.abort();
                end(2);
                return;
            }
            var reader = response.body.getReader();
            var chunks = [];
            var total = 0;
            function next() {
                return reader.read().then(function(part) {
                    if (part.done) {
                        var body = new Uint8Array(total);
                        var at = 0;
                        chunks.forEach(function(chunk) { body.set(chunk, at); at += chunk.length; });
                        request.body = body;
                        end(0);
                        return;
                    }
                    total += part.value.length;
                    if (total > maxBodyBytes) {
                        request.controller.abort();
                        end(2);
                        return;
                    }
                    chunks.push(part.value);
                    return next();
                });
            }
            return next().catch(function(e) { end(3, String(e)); });
        })
        .catch(function(e) { end(1, String(e)); });
    return id;
});

// -1 while the request runs, else its kind: 0 answered, 1 network error, 2 body too large, 3 broken.
EM_JS(int, mergeway_fetch_state, (int id), {
    var request = Module.mergewayFetches.requests[id];
    return request && request.ended ? request.kind : -1;
});

EM_JS(int, mergeway_fetch_status, (int id), {
    return Module.mergewayFetches.requests[id].status;
});

EM_JS(int, mergeway_fetch_body_length, (int id), {
    return Module.mergewayFetches.requests[id].body.length;
});

EM_JS(int, mergeway_fetch_error_length, (int id), {
    return lengthBytesUTF8(Module.mergewayFetches.requests[id].error);
});

// Copies the body and the error text out and forgets the request.
EM_JS(void, mergeway_fetch_take, (int id, char* body, char* error, int errorSize), {
    var request = Module.mergewayFetches.requests[id];
    HEAPU8.set(request.body, body);
    stringToUTF8(request.error, error, errorSize);
    delete Module.mergewayFetches.requests[id];
});

EM_JS(void, mergeway_fetch_abort, (int id), {
    var table = Module.mergewayFetches;
    var request = table && table.requests[id];
    if (!request)
        return;
    if (request.controller && !request.ended)
        request.controller.abort();
    request.ended = true;
    delete table.requests[id];
});
// clang-format on

namespace Engine::Net {

int BrowserFetch::Start(const std::string& url, bool keepBody, size_t maxBodyBytes) {
    return mergeway_fetch_start(url.c_str(), keepBody ? 1 : 0, static_cast<double>(maxBodyBytes));
}

std::optional<FetchEnding> BrowserFetch::Poll(int id) {
    const int state = mergeway_fetch_state(id);
    if (state < 0)
        return std::nullopt;
    FetchEnding ending;
    ending.kind = static_cast<FetchEnding::Kind>(state);
    ending.status = mergeway_fetch_status(id);
    ending.body.resize(static_cast<size_t>(mergeway_fetch_body_length(id)));
    std::string error(static_cast<size_t>(mergeway_fetch_error_length(id)) + 1, '\0');
    mergeway_fetch_take(id, ending.body.data(), error.data(), static_cast<int>(error.size()));
    error.resize(error.size() - 1);
    ending.error = std::move(error);
    return ending;
}

void BrowserFetch::Abort(int id) {
    mergeway_fetch_abort(id);
}

}  // namespace Engine::Net
