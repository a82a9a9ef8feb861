/*
 * Opens the shared library at run time, fills a table of function pointers from it and runs
 * curl_global_init through that table. Callers reach the table through Get, which does this work
 * under a lock and hands out one static object. A failing step throws before the table is stored,
 * so a caller that has the reference finds its pointers bound.
 */
#include "engine/net/CurlLibrary.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include <dlfcn.h>

namespace Engine::Net::detail {

namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

template <typename Function>
void Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr)
        throw std::runtime_error(std::string("web requests: ") + kLibraryName + " has no " + name);
}

CurlLibrary Load() {
    // Never closed: curl's global state and the TLS library's stay for the process.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Read once into a variable, because dlerror clears its message and a second call would
        // return null.
        const char* reason = dlerror();
        throw std::runtime_error(std::string("web requests: cannot load ") + kLibraryName + ": " +
                                 (reason != nullptr ? reason : "no reason given"));
    }
    CurlLibrary curl;
    Bind(library, "curl_global_init", curl.global_init);
    Bind(library, "curl_easy_init", curl.easy_init);
    Bind(library, "curl_easy_setopt", curl.easy_setopt);
    Bind(library, "curl_easy_getinfo", curl.easy_getinfo);
    Bind(library, "curl_easy_strerror", curl.easy_strerror);
    Bind(library, "curl_easy_cleanup", curl.easy_cleanup);
    Bind(library, "curl_multi_init", curl.multi_init);
    Bind(library, "curl_multi_add_handle", curl.multi_add_handle);
    Bind(library, "curl_multi_remove_handle", curl.multi_remove_handle);
    Bind(library, "curl_multi_perform", curl.multi_perform);
    Bind(library, "curl_multi_info_read", curl.multi_info_read);
    Bind(library, "curl_multi_cleanup", curl.multi_cleanup);
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error("web requests: libcurl could not be initialised");
    return curl;
}

}  // namespace

const CurlLibrary& CurlLibrary::Get() {
    static std::mutex mutex;
    static CurlLibrary loaded;
    static bool ready = false;
    const std::lock_guard lock(mutex);
    // ready is set only after Load returns, so an exception leaves it false.
    if (!ready) {
        loaded = Load();
        ready = true;
    }
    return loaded;
}

}  // namespace Engine::Net::detail
