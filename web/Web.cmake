# The browser build (emcmake cmake -S . -B build-web): the same sources as the
# desktop editor, linked with Emscripten into torq-editor.html, .js, .wasm and
# .data. What differs are the Web*.cpp files, which stand in for their desktop
# counterparts below, and this folder's page.
torq_sources(TORQ_SOURCES mapfile editor web)
# The map library's core, and the platform layer's file reader in C.
list(APPEND TORQ_SOURCES ${CMAKE_SOURCE_DIR}/mapfile/torqmap.c
  ${CMAKE_SOURCE_DIR}/platform/SmallFile.c)
foreach(desktop video/Presenter.cpp video/InputWait.cpp video/SdlSurfaceFields.cpp video/OpenGL.cpp
    platform/Storage.cpp platform/StartupDeadline.cpp platform/DisplayLoss.cpp)
  list(REMOVE_ITEM TORQ_SOURCES ${CMAKE_SOURCE_DIR}/${desktop})
endforeach()

add_executable(torq-editor ${TORQ_SOURCES})
target_include_directories(torq-editor PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(torq-editor PROPERTIES SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  # The Release link's optimiser needs Debian's node-acorn.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
# Start-up failures are exceptions, caught in main and nowhere else: a call
# that may throw inside a try is a trip through JavaScript, and the program
# ends after the catch, so the frames between need no unwinding. Bulk memory
# makes memset and memcpy one instruction each.
set(WEB_CODE_OPTIONS -fexceptions "SHELL:-sEXCEPTION_CATCHING_ALLOWED=['main']" -mbulk-memory)
target_compile_options(torq-editor PRIVATE ${WEB_CODE_OPTIONS})

set(WEB ${CMAKE_SOURCE_DIR}/web)
set(PRELOADED engine.cfg images sample-maps)
set(preload_options)
foreach(item IN LISTS PRELOADED)
  list(APPEND preload_options "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/${item}@/${item}")
endforeach()
file(GLOB_RECURSE preloaded_files CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/images/*.bmp ${CMAKE_SOURCE_DIR}/sample-maps/*)
target_link_options(torq-editor PRIVATE
  ${WEB_CODE_OPTIONS}
  # The loop's SDL_Delay and the waits for input and storage yield to the page.
  -sASYNCIFY
  "SHELL:-sASYNCIFY_IMPORTS=['torq_wait_for_input','torq_sync_storage']"
  # Escape, the quit button and start-up failures end the program for the page to see.
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0
  # Only the page's code paths: no Node.js or worker start-up to parse.
  -sENVIRONMENT=web
  "SHELL:-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_umask','_torq_open_map','_torq_map_file_fits','_torq_show_status','_torq_kept_work_path','_torq_unsaved_map','_torq_map_path','_torq_together_allowed','_torq_together_map','_torq_together_read','_torq_together_put','_torq_together_pointer','_torq_together_status']"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "SHELL:--js-library ${WEB}/library.js"
  "SHELL:--pre-js ${WEB}/storage.js"
  "SHELL:--pre-js ${WEB}/page.js"
  "SHELL:--pre-js ${WEB}/together.js"
  "SHELL:--shell-file ${WEB}/torq-editor.html"
  ${preload_options})
# A surface call that the page does not define fails the build, not the page.
add_custom_command(TARGET torq-editor PRE_LINK
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<TARGET_OBJECTS:torq-editor>"
    -P ${WEB}/CheckSdlCalls.cmake
  VERBATIM)
set_property(TARGET torq-editor APPEND PROPERTY LINK_DEPENDS
  ${WEB}/library.js ${WEB}/storage.js ${WEB}/page.js ${WEB}/together.js ${WEB}/torq-editor.html ${CMAKE_SOURCE_DIR}/engine.cfg
  ${preloaded_files})
