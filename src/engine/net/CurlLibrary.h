#pragma once
// libcurl, loaded by the first web request rather than with the program: libcurl and the TLS library
// under it map several megabytes and run their initialisers at load, which a game that makes no request
// never needs. The functions the web client calls are looked up once (dlopen of the library's runtime
// name, libcurl.so.4) and kept for the life of the process.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace Engine::Net::detail {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;

    // The library, loaded and initialised (curl_global_init) on the first call. std::runtime_error, with
    // the loader's reason, when it cannot be loaded or lacks a function; the next call tries again.
    static const CurlLibrary& Get();
};

}  // namespace Engine::Net::detail
