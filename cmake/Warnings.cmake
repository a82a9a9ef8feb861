# Warnings apply to our own targets only; call on each target we define.
function(mergeway_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
