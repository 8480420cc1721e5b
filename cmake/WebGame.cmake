# The page: index.html (web/shell.html), index.js, index.wasm and index.data
# (the assets and the fonts, loaded before the game starts), in build/web/.
add_executable(kelvo-web app/web/WebMain.cpp app/web/WebProbe.cpp)
target_link_libraries(kelvo-web PRIVATE kelvo_game)
set(KELVO_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Folder the page is written to")
set_target_properties(kelvo-web PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${KELVO_WEB_OUT})
set(KELVO_WEB_FONTS /usr/share/fonts/truetype/dejavu)
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${KELVO_WEB_FONTS}/${f})
    message(FATAL_ERROR "${KELVO_WEB_FONTS}/${f} is missing: install fonts-dejavu-core")
  endif()
  list(APPEND kelvo_web_fonts "SHELL:--preload-file ${KELVO_WEB_FONTS}/${f}@${KELVO_WEB_FONTS}/${f}")
endforeach()
target_link_options(kelvo-web PRIVATE
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  "SHELL:--preload-file ${KELVO_ASSETS_DIR}@/assets" ${kelvo_web_fonts}
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB -sSTACK_SIZE=4MB
  -sFETCH -lidbfs.js -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  # SDL's sound reaches for the last two of the compiler's JavaScript helpers.
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,UTF8ToString,addRunDependency,removeRunDependency,autoResumeAudioContext,dynCall]")
set_property(TARGET kelvo-web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
