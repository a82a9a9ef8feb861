# Warnings apply to our own targets only; call on each target we define.
function(mergeway_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(EMSCRIPTEN)
    # The web toolchain's standard library has coroutines only in their pre-standard header, which
    # src/engine/tasks/Coroutine.h maps to the standard names (the compiler notes every use), and
    # JavaScript written inline (EM_ASM) names its arguments $0, $1, ...
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine
                                             -Wno-dollar-in-identifier-extension)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 warns, in optimised builds only, that std::string's own concatenation (a + "x" + b)
    # copies between overlapping ranges at offsets past any real size: its inliner's false alarm in
    # the standard library, not in our code; later compilers do not raise it.
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
endfunction()
