# find_package(torqmap): torqmap::torqmap is the shared library, torqmap::static
# the static one; both carry the include folder of torqmap.h.
include("${CMAKE_CURRENT_LIST_DIR}/torqmap-targets.cmake")
