# The browser build (Emscripten; scripts/web configures it with the "web" preset): the same
# game, scenes and level files as the desktop, linked into one page. Where the desktop reaches a
# library the browser does not have (SQLite, ICU, libcurl, threads, xdg-open), the browser's own
# implementation of the same class is compiled instead, from src/platform/web and
# src/frontend/web; everything else is the desktop's code unchanged.
#
# The libraries come from build/web-deps/prefix (SDL2, SDL2_mixer, Box2D built from Debian's
# sources by scripts/web-deps), passed in CMAKE_PREFIX_PATH.

find_package(box2d 2.4 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
# SQLite is compiled from its one-file form without threads (scripts/web-deps); the stores use it
# over the page's IDBFS folder, as the desktop uses it over the data folder.
find_library(LETTRAIL_SQLITE sqlite3 REQUIRED)
find_path(LETTRAIL_SQLITE_INCLUDE sqlite3.h REQUIRED)
# SDL2_mixer is compiled without its CMake (scripts/web-deps): a library and its header.
find_library(LETTRAIL_SDL2_MIXER SDL2_mixer REQUIRED)
add_library(SDL2_mixer_web INTERFACE)
target_link_libraries(SDL2_mixer_web INTERFACE ${LETTRAIL_SDL2_MIXER})
# Header-only: nlohmann/json and stb, copied from Debian's packages into the prefix.
find_path(LETTRAIL_WEB_INCLUDE nlohmann/json.hpp REQUIRED)
add_library(nlohmann_json_web INTERFACE)
target_include_directories(nlohmann_json_web SYSTEM INTERFACE ${LETTRAIL_WEB_INCLUDE})

# libc++ 13 has the coroutines only as std::experimental: src/frontend/web/include lends them to
# std, and clang 14 warns about the experimental ones however they are reached. Emscripten turns
# catching off unless asked; the game catches in a few places (a bad JSON number, a bad regex).
set(LETTRAIL_WEB_FLAGS -fexceptions -mtail-call)
add_compile_options(${LETTRAIL_WEB_FLAGS} -Wno-deprecated-experimental-coroutine)
add_link_options(${LETTRAIL_WEB_FLAGS})
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/frontend/web/include)
# stb_truetype and stb_image_write, header-only from libstb-dev: the implementations are
# compiled once in src/platform/web/StbParts.cpp (Debian's libstb.so is a desktop library).
set(LETTRAIL_STB_INCLUDE ${LETTRAIL_WEB_INCLUDE}/stb)

set(LETTRAIL_ASSET_DIR "${CMAKE_SOURCE_DIR}/assets")
set(LETTRAIL_WEB_SEAMS TextCase HttpClient CurlRequest BlockingHttp)

file(GLOB LETTRAIL_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/platform/sdk/*.cpp
     src/platform/web/*.cpp)
foreach(seam IN LISTS LETTRAIL_WEB_SEAMS)
  list(REMOVE_ITEM LETTRAIL_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${seam}.cpp)
endforeach()
list(REMOVE_ITEM LETTRAIL_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/CommandLine.cpp)
add_library(lettrail_command_line STATIC src/platform/CommandLine.cpp)
target_include_directories(lettrail_command_line PUBLIC src)
target_compile_definitions(lettrail_command_line PRIVATE LETTRAIL_VERSION="${PROJECT_VERSION}")
add_library(lettrail_platform STATIC ${LETTRAIL_PLATFORM_SOURCES})
target_include_directories(lettrail_platform PUBLIC src)
target_include_directories(lettrail_platform SYSTEM PRIVATE ${LETTRAIL_STB_INCLUDE}
                           ${LETTRAIL_SQLITE_INCLUDE})
target_link_libraries(lettrail_platform
  PUBLIC nlohmann_json_web lettrail_command_line
  PRIVATE box2d::box2d ${LETTRAIL_SQLITE})
# The page's file system holds the packaged assets at /assets (the data file).
set_source_files_properties(src/platform/AssetStore.cpp PROPERTIES COMPILE_DEFINITIONS
  "LETTRAIL_ASSET_DIR=\"/assets\";LETTRAIL_BUILD_DIR=\"/build\";LETTRAIL_INSTALLED_ASSET_DIR=\"../share/lettrail\"")

file(GLOB LETTRAIL_LEVELS_SOURCES CONFIGURE_DEPENDS src/levels/*.cpp)
add_library(lettrail_levels STATIC ${LETTRAIL_LEVELS_SOURCES})
target_link_libraries(lettrail_levels PUBLIC lettrail_platform)

# A cross build cannot run the level checker built for its target; scripts/web passes the
# fingerprints a desktop build of lettrail-levelseal recorded, when it has one.
set(LETTRAIL_LEVEL_FINGERPRINTS ${CMAKE_BINARY_DIR}/generated/PackagedLevelFiles.cpp)
if(LETTRAIL_WEB_FINGERPRINTS AND EXISTS ${LETTRAIL_WEB_FINGERPRINTS})
  configure_file(${LETTRAIL_WEB_FINGERPRINTS} ${LETTRAIL_LEVEL_FINGERPRINTS} COPYONLY)
else()
  file(GENERATE OUTPUT ${LETTRAIL_LEVEL_FINGERPRINTS} CONTENT
       "#include \"progress/PackagedLevelFiles.h\"\nnamespace lettrail {\nstd::string_view packagedLevelFingerprint(std::string_view) { return {}; }\n}  // namespace lettrail\n")
endif()

file(GLOB LETTRAIL_GAME_SOURCES CONFIGURE_DEPENDS
     src/game/*.cpp src/board/*.cpp src/progress/*.cpp src/i18n/*.cpp src/ui/*.cpp src/net/*.cpp
     src/services/*.cpp)
add_library(lettrail_game STATIC ${LETTRAIL_GAME_SOURCES} ${LETTRAIL_LEVEL_FINGERPRINTS})
target_link_libraries(lettrail_game PUBLIC lettrail_levels)

file(GLOB LETTRAIL_SIM_SOURCES CONFIGURE_DEPENDS src/frontend/sim/*.cpp)
add_library(lettrail_sim_frontend STATIC ${LETTRAIL_SIM_SOURCES})
target_link_libraries(lettrail_sim_frontend PUBLIC lettrail_game)

# The window's renderer, art and pointer rules as they are; the page's own opener and loop.
file(GLOB LETTRAIL_WINDOW_SOURCES CONFIGURE_DEPENDS src/frontend/window/*.cpp
     src/frontend/web/*.cpp)
list(REMOVE_ITEM LETTRAIL_WINDOW_SOURCES
     ${CMAKE_SOURCE_DIR}/src/frontend/window/DesktopOpener.cpp
     ${CMAKE_SOURCE_DIR}/src/frontend/window/DataFolderCheck.cpp)
add_library(lettrail_window STATIC ${LETTRAIL_WINDOW_SOURCES})
target_include_directories(lettrail_window SYSTEM PRIVATE ${LETTRAIL_STB_INCLUDE})
target_link_libraries(lettrail_window
  PUBLIC lettrail_game lettrail_sim_frontend
  PRIVATE SDL2::SDL2-static SDL2_mixer_web)

# One page: lettrail.js, lettrail.wasm and lettrail.data (the assets and the two faces of the
# font), with the page's shell files beside them.
set(LETTRAIL_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf (scripts/web passes the cut-down faces)")
add_executable(lettrail app/lettrail-web.cpp)
set_target_properties(lettrail PROPERTIES SUFFIX ".js")
target_link_libraries(lettrail PRIVATE lettrail_window lettrail_sim_frontend
                      SDL2::SDL2-static SDL2_mixer_web)
target_link_options(lettrail PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${LETTRAIL_ASSET_DIR}@/assets"
  "SHELL:--preload-file ${LETTRAIL_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${LETTRAIL_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/frontend/web/LibraryAdditions.js"
  "SHELL:-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
file(GLOB LETTRAIL_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/frontend/web/page/*)
add_custom_command(TARGET lettrail POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${LETTRAIL_WEB_PAGE} $<TARGET_FILE_DIR:lettrail>
  VERBATIM)
