#pragma once
// The language's coroutine support under its standard names. Where the standard library only ships
// the pre-standard header (the web toolchain's), its names are brought into std, where the compiler
// and our code look for them.
//
// kSymmetricTransfer says whether a final awaiter may hand control on by returning the next
// coroutine's handle. That needs guaranteed tail calls, which the web target does not give (its tail
// calls miscompile), so there a finished task resumes the next coroutine itself instead.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace Engine::detail {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kSymmetricTransfer = false;
#else
inline constexpr bool kSymmetricTransfer = true;
#endif

}  // namespace Engine::detail
