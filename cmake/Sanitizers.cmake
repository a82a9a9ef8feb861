# AddressSanitizer (with LeakSanitizer, on by default on Linux) and UndefinedBehaviorSanitizer,
# for every target in the tree. UB findings abort so that CTest reports them as failures.
set(_mergeway_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${_mergeway_sanitize_flags})
add_link_options(${_mergeway_sanitize_flags})
