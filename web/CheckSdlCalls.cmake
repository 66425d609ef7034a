# Run before the page's link (web/Web.cmake) on the program's objects: every
# SDL call they make must be defined by the page itself (video/Web*.cpp) or be
# one of the calls taken from Emscripten's SDL below, which keeps no surface.
# Any other would be linked from Emscripten's SDL, which knows nothing of the
# page's surfaces and fails only when the call is made.
#   cmake -DNM=llvm-nm -DOBJECTS=a.o;b.o -P CheckSdlCalls.cmake
set(FROM_EMSCRIPTEN
  SDL_Init SDL_Quit SDL_SetVideoMode SDL_VideoModeOK SDL_GetVideoInfo SDL_GL_SetAttribute
  SDL_PollEvent SDL_GetModState SDL_GetTicks SDL_Delay)

set(defined)
set(called)
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${NM} ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Checking the page's SDL calls: ${NM} could not read ${object}")
  endif()
  string(REGEX MATCHALL "[ \n][TU] SDL_[A-Za-z0-9_]+" found "${symbols}")
  foreach(entry IN LISTS found)
    string(REGEX REPLACE "^[ \n]([TU]) (.*)$" "\\1;\\2" parts "${entry}")
    list(GET parts 0 kind)
    list(GET parts 1 name)
    if(kind STREQUAL "T")
      list(APPEND defined ${name})
    else()
      list(APPEND called ${name})
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES called)
list(REMOVE_ITEM called ${defined} ${FROM_EMSCRIPTEN})
if(called)
  list(SORT called)
  string(REPLACE ";" ", " missing "${called}")
  message(FATAL_ERROR "The page does not define the SDL calls ${missing}: Emscripten's SDL "
    "would stand in and fail on the page's surfaces; define them in video/WebSurfaces.cpp")
endif()
