# editor_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI] [ENV <VAR=value...>]
#                 [SCREEN <width>x<height> [DPI <dots per inch>]])
#
# One QtTest executable registered with CTest. Each run gets an empty HOME and
# XDG folders of its own, so no test sees the user's files or another test's.
# Tests without GUI run on the offscreen platform; GUI tests use the X server
# that the test command starts (xvfb-run). A test with a SCREEN runs on an X
# server of its own with a screen of that size.
#
# editor_add_test_run(<name> <executable> SCREEN <width>x<height> [DPI <dpi>] [ENV ...])
# registers one more run of an executable made by editor_add_test, on a screen
# of its own.
set(EDITOR_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")
set(EDITOR_SCREEN_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run-on-screen.sh")
# Every test checks for leaks. Stacks are unwound through frame pointers only:
# the full unwinder deadlocks against the code that Mesa's llvmpipe compiles at
# run time, so a test asks for it (fast_unwind_on_malloc=0) only where a
# suppression must see past the first frame of a library built without them.
# An abort (a failed assertion, a smashed stack) prints where it came from.
# The runtime's guess at a dynamic TLS block's bounds (GCC 12) reads a header
# that glibc no longer writes; once in a while a block lands where the guess
# applies, and the leak checker's tracer crashes on the bogus range as the
# process exits. Not guessing leaves those blocks to be found through the heap.
set(EDITOR_ASAN_OPTIONS "detect_leaks=1:abort_on_error=0:handle_abort=1:intercept_tls_get_addr=0")
# Leaks of other libraries, kept out of every test's leak report.
set(EDITOR_LSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/../tests/lsan.supp")
# Linked into every test and every helper program the tests start; compiled
# once for all of them.
add_library(editor_leakcheck OBJECT "${CMAKE_CURRENT_LIST_DIR}/../tests/leakcheck.cpp")
target_link_libraries(editor_leakcheck PRIVATE Qt5::Core)
set(EDITOR_LEAK_CHECK $<TARGET_OBJECTS:editor_leakcheck>)

function(editor_add_test name)
  cmake_parse_arguments(T "GUI" "SCREEN;DPI" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${EDITOR_LEAK_CHECK})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  if(T_SCREEN)
    editor_add_test_run(${name} ${name} SCREEN ${T_SCREEN} DPI ${T_DPI} ENV ${T_ENV})
    return()
  endif()
  set(home "${CMAKE_CURRENT_BINARY_DIR}/home-${name}")
  add_test(NAME ${name}
           COMMAND sh "${EDITOR_TEST_RUNNER}" "${home}" $<TARGET_FILE:${name}>)
  if(T_GUI)
    # One X server serves every GUI test: focus, pointer and grabs must not mix.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xserver)
    set(platform "QT_QPA_PLATFORM=xcb")
  else()
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  set_property(TEST ${name} APPEND PROPERTY
    ENVIRONMENT "${platform};QT_QPA_PLATFORMTHEME=;ASAN_OPTIONS=${EDITOR_ASAN_OPTIONS};LSAN_OPTIONS=suppressions=${EDITOR_LSAN_SUPPRESSIONS};UBSAN_OPTIONS=print_stacktrace=1;${T_ENV}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

function(editor_add_test_run name executable)
  cmake_parse_arguments(T "" "SCREEN;DPI" "ENV" ${ARGN})
  if(NOT T_DPI)
    set(T_DPI 96)
  endif()
  set(home "${CMAKE_CURRENT_BINARY_DIR}/home-${name}")
  # Its own server: no lock on the shared one.
  add_test(NAME ${name}
           COMMAND sh "${EDITOR_SCREEN_RUNNER}" ${T_SCREEN} ${T_DPI}
                   sh "${EDITOR_TEST_RUNNER}" "${home}" $<TARGET_FILE:${executable}>)
  set_property(TEST ${name} APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_QPA_PLATFORMTHEME=;ASAN_OPTIONS=${EDITOR_ASAN_OPTIONS};LSAN_OPTIONS=suppressions=${EDITOR_LSAN_SUPPRESSIONS};UBSAN_OPTIONS=print_stacktrace=1;${T_ENV}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
