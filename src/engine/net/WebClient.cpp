/*
 * Runs HTTP GETs on one libcurl multi handle that the client shares with its request coroutines.
 * Get checks the address and the frame loop, then calls RunGet, whose TransferScope sets up an
 * easy handle and adds it to the multi handle. While the coroutine waits, its condition calls
 * Pump, which moves the client's other transfers on too, so one request's poll may finish
 * another's. Finish turns libcurl's code into a WebResult and sets done, which lets the waiting
 * coroutine take the response. No lock guards this state, so it has to be used from one thread.
 */
#include "engine/net/WebClient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/net/CurlLibrary.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Scheduler.h"

namespace Engine::Net {

namespace detail {

// One transfer in flight: the easy handle, what has arrived, and whether it has ended.
struct Transfer {
    CURL* easy = nullptr;
    // Tells Remove whether there is anything to undo, which keeps inFlight from being decremented
    // twice for one transfer.
    bool added = false;  // on the multi handle
    bool done = false;
    bool keepBody = true;
    bool bodyTooLarge = false;
    bool stoppedAtBody = false;  // a transfer that keeps no body ends when its body begins
    size_t maxBodyBytes = 0;
    WebResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct MultiState {
    CURLM* multi = nullptr;
    size_t inFlight = 0;

    const CurlLibrary& curl = CurlLibrary::Get();

    MultiState() {
        multi = curl.multi_init();
        if (multi == nullptr)
            throw std::runtime_error("web requests: libcurl could not create a multi handle");
    }
    MultiState(const MultiState&) = delete;
    MultiState& operator=(const MultiState&) = delete;
    ~MultiState() { curl.multi_cleanup(multi); }

    void Add(Transfer& transfer) {
        if (curl.multi_add_handle(multi, transfer.easy) != CURLM_OK)
            throw std::runtime_error("web requests: libcurl refused a transfer");
        transfer.added = true;
        ++inFlight;
    }
    // Called by Finish when a transfer ends and again by the scope's destructor; the second call
    // does nothing. A cancelled transfer never reaches Finish, so there the destructor's call is
    // the one that counts.
    void Remove(Transfer& transfer) noexcept {
        if (!transfer.added)
            return;
        curl.multi_remove_handle(multi, transfer.easy);
        transfer.added = false;
        --inFlight;
    }

    // Moves every transfer on as far as it can go without waiting, and finishes the ones that ended.
    void Pump() {
        int running = 0;
        curl.multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // CURLINFO_PRIVATE gives back the Transfer address that TransferScope stored on the
            // easy handle.
            Transfer* transfer = nullptr;
            curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (transfer == nullptr)
                continue;
            // The result code is passed by value because Finish removes the handle from the multi
            // handle, after which libcurl no longer keeps the message valid.
            Finish(*transfer, message->data.result);
        }
    }

    void Finish(Transfer& transfer, CURLcode code) {
        WebResponse& response = transfer.response;
        // libcurl writes a long through this pointer, so status has to stay a long.
        curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        // WriteBody stops a probe by returning 0, which libcurl reports as a write error. Counting
        // that as OK lets the status decide: a probe answered with 404 ends as ProtocolError, one
        // answered with 200 as Success.
        if (code == CURLE_WRITE_ERROR && transfer.stoppedAtBody)
            code = CURLE_OK;
        if (code == CURLE_OK) {
            if (response.status >= 400) {
                response.result = WebResult::ProtocolError;
                response.error = "HTTP status " + std::to_string(response.status);
            } else {
                response.result = WebResult::Success;
            }
        } else {
            response.result = Classify(code);
            // The size limit also surfaces as a write error, so its own text goes first; next
            // comes the detail libcurl left in the buffer, then its general text for the code.
            response.error = transfer.bodyTooLarge ? "the body is larger than " +
                                                         std::to_string(transfer.maxBodyBytes) + " bytes"
                             : transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer)
                                                               : std::string(curl.easy_strerror(code));
        }
        Remove(transfer);
        transfer.done = true;
    }

    // Codes about an answer that came but could not be used map to DataProcessingError. A code not
    // listed here, such as a failed name lookup, counts as ConnectionError.
    static WebResult Classify(CURLcode code) {
        switch (code) {
            case CURLE_OPERATION_TIMEDOUT:
                return WebResult::TimedOut;
            case CURLE_WRITE_ERROR:
            case CURLE_BAD_CONTENT_ENCODING:
            case CURLE_WEIRD_SERVER_REPLY:
            case CURLE_PARTIAL_FILE:
            case CURLE_TOO_MANY_REDIRECTS:
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_HTTP2:
            case CURLE_HTTP2_STREAM:
            case CURLE_RANGE_ERROR:
            case CURLE_FILESIZE_EXCEEDED:
                return WebResult::DataProcessingError;
            default:
                return WebResult::ConnectionError;
        }
    }
};

}  // namespace detail

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<detail::Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer.keepBody) {
        // The status is known once the body begins; nothing more is needed.
        transfer.stoppedAtBody = true;
        return 0;
    }
    // The body never grows past the limit, so the subtraction cannot wrap, while adding bytes to
    // the size might. With a limit of 10 and 8 bytes held, a chunk of 2 still fits and a chunk of
    // 3 is refused. Returning fewer bytes than were offered makes libcurl end the transfer.
    if (bytes > transfer.maxBodyBytes - transfer.response.body.size()) {
        transfer.bodyTooLarge = true;
        return 0;
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

// Owns a transfer for the coroutine that waits on it: leaves the multi handle and frees the easy
// handle however the coroutine ends (result, error, cancellation, or its frame being freed).
class TransferScope {
public:
    TransferScope(std::shared_ptr<detail::MultiState> state, const WebRequest& request)
        : _state(std::move(state)) {
        _transfer.easy = _state->curl.easy_init();
        if (_transfer.easy == nullptr)
            throw std::runtime_error("web requests: libcurl could not create a transfer");
        _transfer.keepBody = request.keepBody;
        _transfer.maxBodyBytes = request.maxBodyBytes;
        CURL* easy = _transfer.easy;
        const detail::CurlLibrary& curl = _state->curl;
        // easy_setopt is variadic and libcurl's type checks are switched off, so numeric options
        // must be passed as long; the compiler would not report a plain int.
        curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for its time-outs, since those would act on the whole
        // process.
        curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easy_setopt(easy, CURLOPT_MAXREDIRS, WebClient::kMaxRedirects);
        curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl.easy_setopt(easy, CURLOPT_USERAGENT, "Mergeway");
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        // libcurl keeps these addresses until the handle is cleaned up, so the Transfer must not
        // move; that is why the scope cannot be copied.
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, &_transfer);
        curl.easy_setopt(easy, CURLOPT_PRIVATE, &_transfer);
        curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, _transfer.errorBuffer);
        if (request.timeoutSeconds > 0) {
            // Rounding up keeps a tiny time-out from becoming 0, which libcurl takes as no limit:
            // 0.0004 s gives 1 ms, 2.5 s gives 2500. The cap of 86400 s gives 86400000 ms, which
            // fits even a 32-bit long.
            const double ms = std::ceil(std::min(request.timeoutSeconds, 86400.0) * 1000.0);
            curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
        }
        _state->Add(_transfer);
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
    ~TransferScope() {
        // The easy handle has to leave the multi handle before it is freed.
        _state->Remove(_transfer);
        _state->curl.easy_cleanup(_transfer.easy);
    }

    detail::Transfer& Transfer() { return _transfer; }
    detail::MultiState& State() { return *_state; }

private:
    // Keeps the multi handle alive for this transfer even when the client is destroyed first.
    std::shared_ptr<detail::MultiState> _state;
    detail::Transfer _transfer;
};

Task<WebResponse> RunGet(std::shared_ptr<detail::MultiState> state, WebRequest request,
                         CancellationToken ct) {
    // Checked before the scope exists, so a token that has already fired creates no transfer.
    ct.ThrowIfCancellationRequested();
    TransferScope scope(std::move(state), request);
    detail::Transfer* transfer = &scope.Transfer();
    detail::MultiState* multi = &scope.State();
    // Gets the transfer going before the wait begins, rather than leaving that to the first poll.
    multi->Pump();
    // Raw pointers only: the scope lives in this frame (see the tasks README on awaited lambdas).
    co_await WaitUntil(
        [transfer, multi] {
            // Another request's poll may already have finished this transfer, and then there is
            // nothing left to drive.
            if (!transfer->done)
                multi->Pump();
            return transfer->done;
        },
        ct);
    co_return std::move(transfer->response);
}

}  // namespace

// libcurl (and the TLS library under it, a few megabytes of pages once loaded) is loaded and set up by
// the first request (CurlLibrary): a game that makes none never pays for it.
WebClient::WebClient() = default;

WebClient::~WebClient() = default;

// Not a coroutine itself, so a bad address, a missing frame loop or a libcurl that fails to load
// throws from this call and not from the task. If creating the state throws, _state stays null and
// the next Get tries again.
Task<WebResponse> WebClient::Get(WebRequest request, CancellationToken ct) {
    if (!IsHttpUrl(request.url))
        throw std::invalid_argument("web requests fetch only http and https addresses, not \"" +
                                    DescribeUrl(request.url) + "\"");
    Scheduler::RequireCurrent();
    if (!_state)
        _state = std::make_shared<detail::MultiState>();
    return RunGet(_state, std::move(request), std::move(ct));
}

// A transfer leaves the count in Finish, which may be before its coroutine has resumed.
size_t WebClient::InFlight() const {
    return _state ? _state->inFlight : 0;
}

}  // namespace Engine::Net
