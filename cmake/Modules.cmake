# The rooms of the code and what each one stands on.
set(KELVO_ASSETS_DIR "${CMAKE_CURRENT_SOURCE_DIR}/assets" CACHE PATH "Folder of the authored assets")

kelvo_module(kelvo_engine_core engine/core
  spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json Threads::Threads)
target_compile_definitions(kelvo_engine_core PUBLIC KELVO_DEFAULT_ASSETS_DIR="${KELVO_ASSETS_DIR}"
  KELVO_VERSION="${PROJECT_VERSION}")
kelvo_module(kelvo_engine_tween engine/tween kelvo_engine_core)
kelvo_module(kelvo_engine_prefs engine/prefs kelvo_engine_core SQLite::SQLite3)
kelvo_module(kelvo_engine_render engine/render kelvo_engine_core)
if(KELVO_WITH_SDL)
  kelvo_module(kelvo_engine_sdl engine/sdl kelvo_engine_render SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image)
  # The window reports pause and quit to the App that hosts it.
  target_compile_definitions(kelvo_engine_sdl PUBLIC KELVO_WITH_SDL=1)
endif()
# Sound is optional: without SDL the game is silent.
if(KELVO_WITH_SDL)
  if(NOT EMSCRIPTEN)
    find_package(SDL2_mixer REQUIRED)
  endif()
  kelvo_module(kelvo_engine_audio engine/audio kelvo_engine_core SDL2::SDL2 SDL2_mixer::SDL2_mixer)
  target_compile_definitions(kelvo_engine_audio PRIVATE KELVO_AUDIO_SDL=1)
else()
  kelvo_module(kelvo_engine_audio engine/audio kelvo_engine_core)
endif()
kelvo_module(kelvo_engine_app engine/app kelvo_engine_core kelvo_engine_tween kelvo_engine_prefs kelvo_engine_render
  kelvo_engine_audio)
# Widgets drawn over the world; they measure text through the render layer.
kelvo_module(kelvo_engine_ui engine/ui kelvo_engine_app kelvo_engine_tween kelvo_engine_render)
add_library(kelvo_engine INTERFACE)
target_link_libraries(kelvo_engine INTERFACE kelvo_engine_app kelvo_engine_ui)
if(KELVO_WITH_SDL)
  target_link_libraries(kelvo_engine_sdl PUBLIC kelvo_engine_app)
  target_link_libraries(kelvo_engine INTERFACE kelvo_engine_sdl)
endif()

# HTTP on libcurl: a worker thread, answers through the main-thread dispatcher.
if(NOT EMSCRIPTEN) # the browser's fetch in its place
  find_package(CURL REQUIRED)
endif()
kelvo_module(kelvo_engine_http engine/http kelvo_engine_core CURL::libcurl)
target_link_libraries(kelvo_engine INTERFACE kelvo_engine_http)

# The plain parts of the rooms: what a level is (ball sort and screw sort),
# read from the shipped configuration, with nothing of the game around it.
kelvo_module_part(kelvo_core_plain src/core FILES JsonReader.cpp Product.cpp LINKS kelvo_engine_core)
kelvo_module(kelvo_core src/core kelvo_engine)
kelvo_module_part(kelvo_data_config src/data FILES GameConfig.cpp LINKS kelvo_core_plain)
kelvo_module(kelvo_data src/data kelvo_core OpenSSL::Crypto)
kelvo_module(kelvo_sdk src/sdk kelvo_core)
kelvo_module(kelvo_analytics src/analytics kelvo_data kelvo_sdk)
# The services bind the stores the data controller reads and saves through
# (data/IDataStores.h), so the data room links nothing above it.
kelvo_module(kelvo_services src/services kelvo_analytics kelvo_sdk)
kelvo_module(kelvo_wsp_gen src/wsp/gen kelvo_core_plain)
kelvo_module(kelvo_solver src/wsp/solver kelvo_engine_core)
kelvo_module_part(kelvo_art_palette src/art FILES BallPalette.cpp LINKS kelvo_engine_core)
kelvo_module(kelvo_art src/art kelvo_engine)
kelvo_module(kelvo_gameflow src/game kelvo_data)
# The board stands on the game flow; the game flow reaches the board only
# through the registry, so it links nothing of it.
kelvo_module_part(kelvo_wsp_levels src/wsp
  FILES LevelCatalogue.cpp LevelContent.cpp PaletteFile.cpp CustomLevelShuffle.cpp ListCustomLevelValidate.cpp
        DailyDeal.cpp
  LINKS kelvo_wsp_gen kelvo_data_config kelvo_art_palette kelvo_solver)
kelvo_module(kelvo_wsp src/wsp kelvo_data kelvo_wsp_gen kelvo_solver kelvo_gameflow kelvo_art)
# Gold displays and coin paths sit on screens.
kelvo_module(kelvo_effects src/effects kelvo_data kelvo_ui)
kelvo_module(kelvo_backgrounds src/ui/backgrounds kelvo_data)
kelvo_module(kelvo_ui src/ui kelvo_gameflow kelvo_engine)
kelvo_module_part(kelvo_ssp_levels src/ssp FILES ListLevelConfigSSP.cpp ScrewLevelLayout.cpp LINKS kelvo_wsp_gen)
kelvo_module(kelvo_ssp src/ssp kelvo_wsp kelvo_art)
kelvo_module(kelvo_game_scenes src/scenes kelvo_wsp kelvo_art kelvo_effects kelvo_backgrounds kelvo_ui)
target_link_libraries(kelvo_game_scenes PUBLIC kelvo_ssp kelvo_services)

add_library(kelvo_game INTERFACE)
target_link_libraries(kelvo_game INTERFACE kelvo_game_scenes)

# The game's analytics events read the game flow's state; the scenes push them.
kelvo_module(kelvo_trackingevent src/analytics/trackingevent kelvo_analytics kelvo_gameflow)
target_link_libraries(kelvo_game_scenes PUBLIC kelvo_trackingevent)
# The game controllers and the group's level building: they reach both puzzles,
# the screens, the services and the analytics events.
kelvo_module(kelvo_game_flow src/game/flow kelvo_gameflow kelvo_wsp kelvo_ssp kelvo_ui kelvo_effects kelvo_services
             kelvo_trackingevent)
target_link_libraries(kelvo_game_scenes PUBLIC kelvo_game_flow)

# The scene's side of the ads: it sizes the screens' banner room and shows the notice.
kelvo_module(kelvo_ads src/services/ads kelvo_services kelvo_ui kelvo_trackingevent)
target_link_libraries(kelvo_game_scenes PUBLIC kelvo_ads)

# The in-game screen drives both boards, the backgrounds and the ads façade.
target_link_libraries(kelvo_ui PUBLIC kelvo_ssp kelvo_services kelvo_trackingevent kelvo_backgrounds)

# Reminders scheduled when the player leaves; the controller scene carries them.
kelvo_module(kelvo_notifications src/notifications kelvo_data)
target_link_libraries(kelvo_game_scenes PUBLIC kelvo_notifications)

# Development aids beside the game, and the sheet import that reads the sheets
# they fetch. Downloads from sheets are compiled in only with KELVO_EDITOR_TOOLS.
option(KELVO_EDITOR_TOOLS "Build the authoring-editor paths (sheet downloads)" OFF)
kelvo_module(kelvo_debug_tools src/debug/tools kelvo_game_scenes)
kelvo_module(kelvo_sheet src/wsp/sheet kelvo_debug_tools)
target_compile_definitions(kelvo_sheet PUBLIC KELVO_EDITOR_TOOLS=$<BOOL:${KELVO_EDITOR_TOOLS}>)

# The shop: built with the rest of the UI, it pays through the coin effect.
kelvo_module(kelvo_shop src/ui/shop kelvo_ui kelvo_effects kelvo_backgrounds kelvo_trackingevent)
target_link_libraries(kelvo_ui PUBLIC kelvo_shop)

# The popups pay gold with the coin effect and show it on gold displays (a static-library cycle).
target_link_libraries(kelvo_ui PUBLIC kelvo_effects)

# The cheat panel, drawn with Dear ImGui; the SDL_Renderer backend ships as a source file.
if(NOT EMSCRIPTEN)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
endif()
kelvo_module(kelvo_cheat src/debug/cheat kelvo_game_flow kelvo_services kelvo_trackingevent PkgConfig::IMGUI)
if(KELVO_WITH_SDL)
  find_file(KELVO_IMGUI_SDLRENDERER imgui_impl_sdlrenderer.cpp
    PATHS /usr/share/doc/libimgui-dev/examples/backends /usr/share/imgui/backends REQUIRED NO_DEFAULT_PATH)
  target_sources(kelvo_cheat PRIVATE ${KELVO_IMGUI_SDLRENDERER})
  # The backend's source includes its header by its bare name.
  find_path(KELVO_IMGUI_BACKENDS_DIR imgui_impl_sdlrenderer.h PATHS ${IMGUI_INCLUDE_DIRS} PATH_SUFFIXES backends REQUIRED)
  target_include_directories(kelvo_cheat PRIVATE ${KELVO_IMGUI_BACKENDS_DIR})
  target_link_libraries(kelvo_cheat PUBLIC kelvo_engine_sdl)
endif()
option(KELVO_CHEAT_EDITOR "Editor build: the cheat panel opens without the code and the arrow keys change the level" OFF)
if(KELVO_CHEAT_EDITOR)
  target_compile_definitions(kelvo_cheat PUBLIC KELVO_CHEAT_EDITOR=1)
endif()
target_link_libraries(kelvo_game_scenes PUBLIC kelvo_cheat)

# The in-game screen asks the group for the special level, built with the level code.
target_link_libraries(kelvo_ui PUBLIC kelvo_game_flow)

# The result screens pay through the coin effects and show backgrounds; every
# screen of the UI group is declared to the UI room, so it links them back.
kelvo_module(kelvo_results src/ui/results kelvo_ui kelvo_effects kelvo_art kelvo_backgrounds kelvo_services
             kelvo_trackingevent kelvo_ssp kelvo_wsp)
target_link_libraries(kelvo_ui PUBLIC kelvo_results)
