# Every dependency comes from a Debian package (see scripts/packages).
if(EMSCRIPTEN)
  include(cmake/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
if(MERGEWAY_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # The web-request tests serve their answers from 127.0.0.1.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(MERGEWAY_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# Window, GL ES 3, audio and the single-file image/font helpers; only the engine links these.
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Web requests (HTTP GET) for the engine's net layer.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
