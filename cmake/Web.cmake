# The browser build's libraries: built for the web by tools/build-web.sh into
# one prefix, under the same target names the desktop build finds installed.
set(KELVO_WEB_SYSROOT "" CACHE PATH "Prefix of the libraries built for the web (tools/build-web.sh sets it)")
if(NOT EXISTS "${KELVO_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in KELVO_WEB_SYSROOT='${KELVO_WEB_SYSROOT}': build with tools/build-web.sh")
endif()
set(R ${KELVO_WEB_SYSROOT})

function(kelvo_web_target name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
  endif()
  if(W_LIBS)
    target_link_libraries(${name} INTERFACE ${W_LIBS})
  endif()
  if(W_DEFINES)
    target_compile_definitions(${name} INTERFACE ${W_DEFINES})
  endif()
endfunction()

kelvo_web_target(SDL2::SDL2 INCLUDES ${R}/include/SDL2 ${R}/include LIBS ${R}/lib/libSDL2.a)
kelvo_web_target(SDL2_image::SDL2_image LIBS ${R}/lib/libSDL2_image.a)
kelvo_web_target(SDL2_ttf::SDL2_ttf LIBS ${R}/lib/libSDL2_ttf.a ${R}/lib/libfreetype.a)
kelvo_web_target(SDL2_mixer::SDL2_mixer LIBS ${R}/lib/libSDL2_mixer.a)
kelvo_web_target(OpenSSL::Crypto LIBS ${R}/lib/libcrypto.a)
kelvo_web_target(SQLite::SQLite3 LIBS ${R}/lib/libsqlite3.a)
kelvo_web_target(CURL::libcurl) # the browser's fetch stands in (engine/http/HttpClientWeb.cpp)
kelvo_web_target(Threads::Threads)
kelvo_web_target(nlohmann_json::nlohmann_json INCLUDES ${R}/include)
kelvo_web_target(CLI11::CLI11 INCLUDES ${R}/include)
# fmt and spdlog as headers only: the same headers the desktop build compiles against.
kelvo_web_target(fmt::fmt INCLUDES ${R}/include DEFINES FMT_HEADER_ONLY)
kelvo_web_target(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL LIBS fmt::fmt)
foreach(t SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  target_link_libraries(${t} INTERFACE SDL2::SDL2)
endforeach()

# Dear ImGui's core and its SDL_Renderer backend, compiled with the game.
file(GLOB kelvo_imgui_srcs ${R}/src/imgui/imgui*.cpp)
list(FILTER kelvo_imgui_srcs EXCLUDE REGEX "imgui_impl_")
add_library(kelvo_imgui STATIC ${kelvo_imgui_srcs})
target_include_directories(kelvo_imgui SYSTEM PUBLIC ${R}/include/imgui)
target_link_libraries(kelvo_imgui PUBLIC SDL2::SDL2)
add_library(PkgConfig::IMGUI ALIAS kelvo_imgui)
set(KELVO_IMGUI_SDLRENDERER ${R}/src/imgui/imgui_impl_sdlrenderer.cpp CACHE FILEPATH "" FORCE)
set(KELVO_IMGUI_BACKENDS_DIR ${R}/include/imgui/backends CACHE PATH "" FORCE)

# Every object: exceptions as WebAssembly's own (the game catches them), and
# libc++'s stop tokens, which the solver's workers take.
add_compile_options(-fwasm-exceptions -sSUPPORT_LONGJMP=wasm -D_LIBCPP_ENABLE_EXPERIMENTAL)
add_link_options(-fwasm-exceptions -sSUPPORT_LONGJMP=wasm -sWASM_BIGINT)
