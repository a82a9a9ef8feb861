# The unit tests built for the browser engine (emcmake cmake -S . -B build/web-tests
# -DMERGEWAY_BUILD_TESTS=ON) and run under Node through CTest: WebAssembly, the toolchain's libc++,
# 32-bit sizes, and the browser-side services (localStorage, fetch) where Node has them. Each test
# executable is one CTest test (a Node start and a WebAssembly compile per case would cost more than
# the cases); its GoogleTest output names every case that ran, skipped or failed.

# GoogleTest from the sources Debian ships with libgtest-dev, built with the web toolchain.
set(MERGEWAY_GTEST_SOURCE /usr/src/googletest)
if(NOT EXISTS "${MERGEWAY_GTEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "${MERGEWAY_GTEST_SOURCE} is missing: install libgtest-dev and libgmock-dev")
endif()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${MERGEWAY_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
# The names the native build finds GoogleTest by (recent sources define some of them themselves).
foreach(library gtest gtest_main gmock)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

# Node 20 starts the tests. Its experimental fetch would be taken for the browser's by the generated
# loader, so it is turned off.
find_program(MERGEWAY_NODE NAMES node nodejs REQUIRED)
set(MERGEWAY_WEB_TEST_RUNNER "${MERGEWAY_NODE}" --no-experimental-fetch)

# The link options of every web test executable:
# - NODERAWFS: the tests open the sources' fixtures and assets, and write their own folders under the
#   system's temporary directory, by their real paths;
# - the heap grows as the tests need, and main's return value is the process's exit status;
# - a stand-in for localStorage (Node has none), so the browser store runs over the same code it
#   runs over in a page.
set(MERGEWAY_WEB_TEST_LINK_OPTIONS
  -sNODERAWFS=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sTOTAL_STACK=4MB
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/support/web/local-storage.js")

# mergeway_web_test(target): links the executable for Node and registers it with CTest.
function(mergeway_web_test target)
  target_link_options(${target} PRIVATE ${MERGEWAY_WEB_TEST_LINK_OPTIONS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support/web/local-storage.js")
  add_test(NAME ${target} COMMAND ${MERGEWAY_WEB_TEST_RUNNER} "$<TARGET_FILE:${target}>")
  set_tests_properties(${target} PROPERTIES TIMEOUT 600)
endfunction()

# mergeway_web_left_out(WHAT REASON): records tests the web build leaves out, and why; the list is
# written to ${CMAKE_BINARY_DIR}/web-tests-left-out.txt, which scripts/test-web-unit prints.
function(mergeway_web_left_out what reason)
  set_property(GLOBAL APPEND PROPERTY MERGEWAY_WEB_LEFT_OUT "${what}: ${reason}")
endfunction()

function(mergeway_web_write_left_out)
  get_property(lines GLOBAL PROPERTY MERGEWAY_WEB_LEFT_OUT)
  list(JOIN lines "\n" text)
  file(WRITE "${CMAKE_BINARY_DIR}/web-tests-left-out.txt" "${text}\n")
endfunction()
