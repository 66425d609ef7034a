# The map format's C library, libtorqmap: static and shared, installed with
# its header, a pkg-config file and a CMake package as the component "dev",
# which CPack makes into the torq-dev package. Free of SDL and of C++.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TORQMAP_LIBRARY_VERSION 1.0.0)
# Its files are read by the platform layer's reader, which the editor's C++
# code reaches through the library too.
add_library(torqmap-objects OBJECT mapfile/torqmap.c mapfile/torqmap_file.c platform/SmallFile.c)
target_include_directories(torqmap-objects PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(torqmap-objects PROPERTIES
  C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF POSITION_INDEPENDENT_CODE ON)

add_library(torqmap STATIC $<TARGET_OBJECTS:torqmap-objects>)
add_library(torqmap-shared SHARED $<TARGET_OBJECTS:torqmap-objects>)
set_target_properties(torqmap-shared PROPERTIES OUTPUT_NAME torqmap EXPORT_NAME torqmap
  VERSION ${TORQMAP_LIBRARY_VERSION} SOVERSION 1)
set_target_properties(torqmap PROPERTIES EXPORT_NAME static)
foreach(library torqmap torqmap-shared)
  target_include_directories(${library} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/mapfile> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()

install(TARGETS torqmap torqmap-shared EXPORT torqmap-targets COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES mapfile/torqmap.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

# The .pc finds the prefix from where it lies, so that any --prefix works.
file(RELATIVE_PATH TORQMAP_PC_TO_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" TORQMAP_PC_TO_PREFIX "${TORQMAP_PC_TO_PREFIX}")
configure_file(mapfile/torqmap.pc.in torqmap.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/torqmap.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

set(TORQMAP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/torqmap)
install(EXPORT torqmap-targets NAMESPACE torqmap:: DESTINATION ${TORQMAP_CMAKE_DIR}
  COMPONENT dev)
write_basic_package_version_file(torqmap-config-version.cmake
  VERSION ${TORQMAP_LIBRARY_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES mapfile/torqmap-config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/torqmap-config-version.cmake
  DESTINATION ${TORQMAP_CMAKE_DIR} COMPONENT dev)

if(TORQ_FUZZ)
  target_compile_options(torqmap-objects PRIVATE -fsanitize=fuzzer-no-link)
endif()

# The editor's map file code is the library's C++ face.
target_link_libraries(torq-mapfile PUBLIC torqmap)

add_subdirectory(examples)
# The library as a program outside the tree and the Python binding use it,
# built as a designer's machine would have it: not in the sanitizer builds,
# whose libraries need the sanitizers' runtime loaded first.
if(BUILD_TESTING AND NOT TORQ_SANITIZE AND NOT TORQ_FUZZ)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME library.python
    COMMAND Python3::Interpreter -m unittest discover -s ${CMAKE_SOURCE_DIR}/python/tests)
  set_tests_properties(library.python PROPERTIES LABELS library ENVIRONMENT
    "PYTHONPATH=${CMAKE_SOURCE_DIR}/python;TORQMAP_LIBRARY=$<TARGET_FILE:torqmap-shared>;TORQ_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  add_test(NAME library.installed
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/library/installed.py
      --build ${CMAKE_BINARY_DIR} --source ${CMAKE_SOURCE_DIR} --torq-map $<TARGET_FILE:torq-map>)
  set_tests_properties(library.installed PROPERTIES LABELS library TIMEOUT 120)
  add_test(NAME library.examples
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/library/examples.py
      --examples ${CMAKE_BINARY_DIR}/examples --source ${CMAKE_SOURCE_DIR}
      --torq-map $<TARGET_FILE:torq-map>)
  set_tests_properties(library.examples PROPERTIES LABELS library)
endif()
