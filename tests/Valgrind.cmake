# Memcheck over the editor's scripted session and over the hostile images;
# not in the sanitizer builds, whose instrumentation valgrind cannot run.
find_program(VALGRIND_PROGRAM valgrind)
if(VALGRIND_PROGRAM AND NOT TORQ_SANITIZE AND NOT TORQ_FUZZ)
  set(memcheck ${VALGRIND_PROGRAM} --tool=memcheck --error-exitcode=1 --num-callers=30
      --suppressions=${CMAKE_CURRENT_SOURCE_DIR}/valgrind.supp)
  add_test(NAME valgrind.EditorSession
    COMMAND ${memcheck} --leak-check=full --errors-for-leak-kinds=definite
            $<TARGET_FILE:torq-tests> --gtest_filter=EditorSessionTest.*)
  # Many start-ups in one process overwrite the program-wide images, so leaks
  # are not looked at here; every invalid read or write still is.
  add_test(NAME valgrind.HostileImages
    COMMAND ${memcheck} --leak-check=no
            $<TARGET_FILE:torq-tests> --gtest_filter=Files/HostileImageTest.*)
  set_tests_properties(valgrind.EditorSession valgrind.HostileImages PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy" LABELS valgrind TIMEOUT 600)
endif()
