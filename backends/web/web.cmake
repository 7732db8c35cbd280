# The browser build (configured with emcmake, by `make web`): the engine, the game and the SDL
# front end as WebAssembly, drawn with WebGL 2 on the page's canvas. The C libraries come built
# for WebAssembly from scripts/bootstrap-web (under <build>/deps/prefix); the header-only ones are
# the system's, seen through a folder of links so no other system header is on the include path.
set(FURROW_WEB_PREFIX ${CMAKE_BINARY_DIR}/deps/prefix)
set(web_headers ${CMAKE_BINARY_DIR}/deps/headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(item glm nlohmann rapidjson fmt spdlog CLI tiny_gltf.h)
  if(NOT EXISTS ${web_headers}/${item})
    file(CREATE_LINK /usr/include/${item} ${web_headers}/${item} SYMBOLIC)
  endif()
endforeach()
foreach(item stb_image.h stb_image_write.h stb_truetype.h)
  if(NOT EXISTS ${web_headers}/${item})
    file(CREATE_LINK /usr/include/stb/${item} ${web_headers}/${item} SYMBOLIC)
  endif()
endforeach()
foreach(lib sqlite3 lua5.4 SDL2)
  if(NOT EXISTS ${FURROW_WEB_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "lib${lib}.a is missing under ${FURROW_WEB_PREFIX}: run scripts/bootstrap-web first")
  endif()
endforeach()

# Exceptions as WebAssembly exceptions (a bad scene file is reported, not fatal); tail calls for
# the routines' awaiters, which hand over to another coroutine.
set(web_flags -fwasm-exceptions -mtail-call)
add_compile_options(${web_flags})
add_link_options(${web_flags})
add_compile_definitions(FMT_HEADER_ONLY SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
include_directories(SYSTEM ${web_headers} ${FURROW_WEB_PREFIX}/include ${FURROW_WEB_PREFIX}/include/SDL2
  ${FURROW_WEB_PREFIX}/include/lua5.4)

function(furrow_web_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "${ARGN}")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

furrow_web_layer(furrow_engine engine "^$")
# libc++ 13 has coroutines as std::experimental (engine/base/Coroutine.h); clang 14 warns at every
# co_await that it will stop looking there. Not for the engine, which awaits nothing.
set(web_coroutine_warning -Wno-deprecated-experimental-coroutine)

furrow_web_layer(furrow_sdk sdk "^$")
target_compile_options(furrow_sdk PRIVATE ${web_coroutine_warning})
target_link_libraries(furrow_sdk PUBLIC furrow_engine)
furrow_web_layer(furrow_game game "^$")
target_link_libraries(furrow_game PUBLIC furrow_sdk)
target_compile_options(furrow_game PRIVATE ${web_coroutine_warning})

# The desktop front end serves the page too; only the link opener is the browser's.
file(GLOB sdl_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/backends/sdl/*.cpp)
list(FILTER sdl_sources EXCLUDE REGEX ".*/DesktopLinkOpener\\.cpp$")
add_library(furrow_backend_sdl STATIC ${sdl_sources} ${CMAKE_SOURCE_DIR}/backends/web/WebLinkOpener.cpp
  ${CMAKE_SOURCE_DIR}/backends/web/WebPage.cpp ${CMAKE_SOURCE_DIR}/backends/web/LibraryCode.cpp)
target_link_libraries(furrow_backend_sdl PUBLIC furrow_engine)
target_compile_options(furrow_backend_sdl PRIVATE ${web_coroutine_warning})
target_compile_definitions(furrow_backend_sdl PUBLIC FURROW_HAVE_SDL_BACKEND=1
  FURROW_DEFAULT_FONT="/fonts/DejaVuSans.ttf" FURROW_ICON_FONT="/fonts/materialdesignicons-webfont.ttf")
set_source_files_properties(${CMAKE_SOURCE_DIR}/backends/web/LibraryCode.cpp PROPERTIES COMPILE_OPTIONS "-w;-Wno-error")
# The files with JavaScript in them (EM_ASM, whose arguments are $0, $1...).
set_source_files_properties(${CMAKE_SOURCE_DIR}/backends/web/WebLinkOpener.cpp ${CMAKE_SOURCE_DIR}/backends/web/WebPage.cpp
  ${CMAKE_SOURCE_DIR}/engine/app/Application.cpp ${CMAKE_SOURCE_DIR}/engine/app/Reachability.cpp
  ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

# The shaders as string constants, as on the desktop (backends/CMakeLists.txt).
file(GLOB shader_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/backends/sdl/shaders/*.vert ${CMAKE_SOURCE_DIR}/backends/sdl/shaders/*.frag)
set(shader_header "#pragma once\n// Made by the build from sdl/shaders; edit those files.\nnamespace furrow::sdl {\n")
foreach(shader ${shader_files})
  get_filename_component(stage ${shader} LAST_EXT)
  get_filename_component(base ${shader} NAME_WE)
  string(REPLACE ".vert" "Vertex" stage "${stage}")
  string(REPLACE ".frag" "Fragment" stage "${stage}")
  file(READ ${shader} text)
  string(APPEND shader_header "inline constexpr const char* ${base}${stage} = R\"glsl(${text})glsl\";\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${shader})
endforeach()
string(APPEND shader_header "}  // namespace furrow::sdl\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/backends/sdl/Shaders.h CONTENT "${shader_header}" @ONLY)
target_include_directories(furrow_backend_sdl PRIVATE ${CMAKE_BINARY_DIR}/generated)

file(GLOB_RECURSE app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER app_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/app/(main|web/.*)\\.cpp$")
add_library(furrow_app_lib STATIC ${app_sources})
target_include_directories(furrow_app_lib PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(furrow_app_lib PUBLIC furrow_game furrow_backend_sdl)
target_compile_options(furrow_app_lib PRIVATE ${web_coroutine_warning})
target_compile_definitions(furrow_app_lib PRIVATE FURROW_DEFAULT_ASSETS="/assets")

set(web_libraries ${FURROW_WEB_PREFIX}/lib/libSDL2.a ${FURROW_WEB_PREFIX}/lib/liblua5.4.a
  ${FURROW_WEB_PREFIX}/lib/libsqlite3.a)
set(web_common_link -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB)

# The game for the page: furrow.js + furrow.wasm + furrow.data (the assets and the font).
add_executable(furrow ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp)
target_link_libraries(furrow PRIVATE furrow_app_lib ${web_libraries} idbfs.js)
target_link_options(furrow PRIVATE ${web_common_link} -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1 -sMODULARIZE=0 -sEXIT_RUNTIME=0
  # SDL's Web Audio code calls two JavaScript helpers of emscripten's library (their names start
  # with a dollar sign, so they go through a file rather than the shell).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap','callMain']" "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf@/fonts/materialdesignicons-webfont.ttf"
  "SHELL:--exclude-file *.py" "SHELL:--exclude-file *.md")
set_target_properties(furrow PROPERTIES SUFFIX ".js")
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_custom_command(TARGET furrow POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/backends/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/backends/web/furrow-page.js ${CMAKE_BINARY_DIR}/furrow-page.js)

# The unit tests that start no other process, under node with the real file system.
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER test_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/(fuzz|torture|sdl|web)/.*")
# std::ranges::any_of is not in libc++ 13.
list(FILTER test_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/minimap/MiniMapTest\\.cpp$")
add_executable(furrow_tests ${test_sources})
target_compile_options(furrow_tests PRIVATE ${web_coroutine_warning})
target_link_libraries(furrow_tests PRIVATE furrow_app_lib gtest gtest_main gmock ${web_libraries})
target_compile_definitions(furrow_tests PRIVATE FURROW_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
  FURROW_ASSETS="${CMAKE_SOURCE_DIR}/assets" FURROW_EXE="/nonexistent/furrow")
# Some tests reach socket calls, whose JavaScript needs htons/ntohs from the C library kept.
target_link_options(furrow_tests PRIVATE ${web_common_link} -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']")
set_target_properties(furrow_tests PROPERTIES SUFFIX ".js")
