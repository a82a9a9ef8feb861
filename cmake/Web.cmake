# The web build (emcmake cmake -S . -B build/web): the engine, the game and the game app compiled to
# WebAssembly with the web toolchain's own GLFW (over WebGL2) and OpenAL (over Web Audio). Included
# from Dependencies.cmake in place of the desktop libraries: it defines the same imported targets, so
# the engine links them by the same names. There is no SQLite, libcurl, Dear ImGui or process here.

# Optimised for size in every configuration that optimises: the whole build is downloaded before the
# first frame, and -Os takes a fifth off the wasm (915 to 741 KB gzip) for no cost the phone profile
# of scripts/bench-web can tell from its noise.
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_RELEASE "-Os -DNDEBUG")
endforeach()

# Exceptions as the toolchain's JavaScript-assisted kind: the native wasm kind loses an exception
# caught inside a coroutine.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Header-only libraries from the Debian packages. Only their own headers are staged for the web
# compiler: adding /usr/include itself would bring the host's C library headers in.
set(MERGEWAY_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${MERGEWAY_WEB_INCLUDE}")
foreach(entry nlohmann stb xxhash.h xxh3.h)
  if(NOT EXISTS "/usr/include/${entry}")
    message(FATAL_ERROR "/usr/include/${entry} is missing: install the packages of scripts/packages.web")
  endif()
  file(CREATE_LINK "/usr/include/${entry}" "${MERGEWAY_WEB_INCLUDE}/${entry}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${MERGEWAY_WEB_INCLUDE}")
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE "${MERGEWAY_WEB_INCLUDE}/stb")
# xxHash is compiled into the one file that includes it.
add_library(PkgConfig::XXHASH INTERFACE IMPORTED)
target_include_directories(PkgConfig::XXHASH SYSTEM INTERFACE "${MERGEWAY_WEB_INCLUDE}")
target_compile_definitions(PkgConfig::XXHASH INTERFACE XXH_INLINE_ALL)

# Window, GL ES 3 (WebGL2) and audio come with the toolchain.
add_library(PkgConfig::GLFW INTERFACE IMPORTED)
target_link_options(PkgConfig::GLFW INTERFACE -sUSE_GLFW=3)
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
target_link_options(PkgConfig::GLESV2 INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)

# mergeway_web_page(target): the game's page in ${CMAKE_BINARY_DIR}/site: the page shell of web/
# (with the manifest), the icons drawn from web/app/icon.svg, the service worker that keeps the site
# for offline play (sw.js, written last), the target's .js and .wasm, and its .data with the files the game opens, preloaded at the paths it
# opens them by: the assets at /assets, the fonts (subset at build time to the characters the game
# can show, cmake/web_fonts.py) at their Debian paths.
function(mergeway_web_page target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(fonts "${CMAKE_BINARY_DIR}/web-fonts")
  find_program(MERGEWAY_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  file(GLOB_RECURSE shipped CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
  set(font_files
    "${fonts}/DejaVuSans-Bold.ttf" "${fonts}/DejaVuSans.ttf" "${fonts}/wqy-microhei.ttf"
    "${fonts}/fontawesome-webfont.ttf")
  # The CJK locales' own fonts go to site/fonts, fetched by the page when such a locale is chosen
  # (apps/mergeway/BrowserLocaleFonts.cpp); locale-fonts.json, preloaded, lists them.
  add_custom_command(
    OUTPUT ${font_files} "${fonts}/characters.txt" "${fonts}/locale-fonts.json"
    COMMAND "${MERGEWAY_PYTHON3}" "${CMAKE_SOURCE_DIR}/cmake/web_fonts.py" "${CMAKE_SOURCE_DIR}" "${fonts}" "${site}"
    DEPENDS "${CMAKE_SOURCE_DIR}/cmake/web_fonts.py" ${shipped} ${sources}
    COMMENT "Subsetting the fonts to the characters the game shows"
    VERBATIM)
  add_custom_target(${target}_fonts DEPENDS ${font_files} "${fonts}/locale-fonts.json")
  add_dependencies(${target} ${target}_fonts)

  # The page shell, copied beside the game.
  file(GLOB page LIST_DIRECTORIES false CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  set(page_copies)
  foreach(file ${page})
    get_filename_component(name "${file}" NAME)
    add_custom_command(OUTPUT "${site}/${name}" COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${site}/${name}"
                       DEPENDS "${file}" VERBATIM)
    list(APPEND page_copies "${site}/${name}")
  endforeach()
  add_custom_target(${target}_page DEPENDS ${page_copies})
  add_dependencies(${target} ${target}_page)

  # The icons of the manifest and the page, drawn from the one source image: "any" ones with rounded
  # corners, the maskable one and the apple-touch icon full bleed (the system rounds those itself).
  find_program(MERGEWAY_RSVG_CONVERT NAMES rsvg-convert REQUIRED)
  set(icon_source "${CMAKE_SOURCE_DIR}/web/app/icon.svg")
  set(rounded "${CMAKE_SOURCE_DIR}/web/app/icon-rounded.css")
  set(icons "${site}/icons")
  set(icon_files "${icons}/icon-192.png" "${icons}/icon-512.png" "${icons}/icon-maskable-512.png"
                 "${icons}/apple-touch-icon.png")
  add_custom_command(
    OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${icons}"
    COMMAND "${MERGEWAY_RSVG_CONVERT}" -w 192 -h 192 -s "${rounded}" -o "${icons}/icon-192.png" "${icon_source}"
    COMMAND "${MERGEWAY_RSVG_CONVERT}" -w 512 -h 512 -s "${rounded}" -o "${icons}/icon-512.png" "${icon_source}"
    COMMAND "${MERGEWAY_RSVG_CONVERT}" -w 512 -h 512 -o "${icons}/icon-maskable-512.png" "${icon_source}"
    COMMAND "${MERGEWAY_RSVG_CONVERT}" -w 180 -h 180 -o "${icons}/apple-touch-icon.png" "${icon_source}"
    DEPENDS "${icon_source}" "${rounded}"
    COMMENT "Drawing the web app's icons"
    VERBATIM)
  add_custom_target(${target}_icons DEPENDS ${icon_files})
  add_dependencies(${target} ${target}_icons)

  # The service worker last, over every file of the site (cmake/web_offline.py): checked at every
  # build, rewritten when a file changed.
  add_custom_target(${target}_offline ALL
    COMMAND "${MERGEWAY_PYTHON3}" "${CMAKE_SOURCE_DIR}/cmake/web_offline.py" "${site}"
            "${CMAKE_SOURCE_DIR}/web/app/service-worker.js"
    COMMENT "Writing the service worker of this build"
    VERBATIM)
  add_dependencies(${target}_offline ${target})

  set(debian_fonts /usr/share/fonts/truetype)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${debian_fonts}/dejavu/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${debian_fonts}/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/wqy-microhei.ttf@${debian_fonts}/wqy/wqy-microhei.ttc"
    "SHELL:--preload-file ${fonts}/fontawesome-webfont.ttf@${debian_fonts}/font-awesome/fontawesome-webfont.ttf"
    "SHELL:--preload-file ${fonts}/locale-fonts.json@/fonts/locale-fonts.json"
    "SHELL:--post-js ${CMAKE_SOURCE_DIR}/web/app/table-mirror.js"
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sEXPORTED_FUNCTIONS=_main,_mergeway_state,_mergeway_ui_tree,_mergeway_playing,_mergeway_set_hidden
    -sEXPORTED_RUNTIME_METHODS=cwrap,UTF8ToString
    # The page starts the game when it has checked for WebGL2 (web/mergeway.js).
    -sINVOKE_RUN=1)
  # A change of the preloaded files relinks the page's data.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shipped} ${font_files} "${fonts}/locale-fonts.json"
                                                    "${CMAKE_SOURCE_DIR}/web/app/table-mirror.js")
endfunction()
