# Tests of the Windows build (make windows), run through wine by
# make windows-check; they carry the label "windows", which make check leaves
# out. They run the converter's command-line tests against romsmith.exe and
# compare tessrin-render.exe's pictures, tessrin.exe's first frame and the
# map tessrin.exe saves after keys and clicks with the Linux build's.
# The path rules of both systems, tested here on Linux with make check.
add_executable(windows_path_separators_test ${CMAKE_CURRENT_LIST_DIR}/path_separators_test.cpp)
target_link_libraries(windows_path_separators_test PRIVATE zt_editor_core GTest::gtest_main)
gtest_discover_tests(windows_path_separators_test DISCOVERY_TIMEOUT 60)

# The Windows build's private apt sources, made from sources that name a
# mirror twice; plain Linux, run by make check.
add_test(NAME windows_apt_sources COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/apt_sources_test.sh ${CMAKE_SOURCE_DIR})

set(ZT_WINDOWS_BIN_DIR ${CMAKE_SOURCE_DIR}/build-windows/bin CACHE PATH "The Windows programs make windows-check tests")
set(ZT_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

add_test(NAME windows_wine_setup COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine_setup.sh ${ZT_WINDOWS_BIN_DIR})
set_tests_properties(windows_wine_setup PROPERTIES LABELS windows FIXTURES_SETUP windows_wine TIMEOUT 300)

# The converter's tests that run the program, against romsmith.exe: one
# ctest test per test program, its cases chosen by a GoogleTest filter. A
# filter that chooses no case (after a rename) fails the test, and a test
# program missing from this list's names stops the configure.
set(ZT_WINDOWS_ENVIRONMENT
  ZT_BIN_DIR=${CMAKE_BINARY_DIR}/bin
  ZT_ROMSMITH=${ZT_WINDOWS_BIN_DIR}/romsmith.exe
  ZT_PROGRAM_RUNNER=${ZT_WINE_RUN})
set(windows_cli_tests
  converter_cli_test "Romsmith.*"
  converter_extract_map_test "RomsmithMap.*"
  converter_import_test "Import.*"
  converter_end_to_end_test "EndToEnd.*"
  converter_sample_rom_test "SampleRom.Romsmith*")
while(windows_cli_tests)
  list(POP_FRONT windows_cli_tests target filter)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "The Windows tests run ${target}, which is no test program of tests/")
  endif()
  add_test(NAME windows.${target} COMMAND ${target} --gtest_filter=${filter})
  set_tests_properties(windows.${target} PROPERTIES LABELS windows FIXTURES_REQUIRED windows_wine TIMEOUT 900
    ENVIRONMENT "${ZT_WINDOWS_ENVIRONMENT}" FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from 0 test suites ran")
endwhile()

# The pictures of the Windows programs against the Linux programs'.
find_package(PNG REQUIRED)
add_executable(windows_programs_test ${CMAKE_CURRENT_LIST_DIR}/windows_programs_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/editor/png/png_reader.cpp)
target_link_libraries(windows_programs_test PRIVATE zt_test_support PNG::PNG GTest::gtest_main)
target_compile_definitions(windows_programs_test PRIVATE
  ZT_BIN_DIR="${CMAKE_BINARY_DIR}/bin" ZT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZT_WINDOWS_BIN_DIR="${ZT_WINDOWS_BIN_DIR}")
add_dependencies(windows_programs_test tessrin tessrin-render romsmith make-sample-rom)
add_test(NAME windows.programs COMMAND windows_programs_test)
set_tests_properties(windows.programs PROPERTIES LABELS windows FIXTURES_REQUIRED windows_wine TIMEOUT 900
  ENVIRONMENT "${ZT_WINDOWS_ENVIRONMENT}")

# tessrin.exe driven with keys and the mouse under wine, against the Linux
# tessrin given the same input, and F5 with a stand-in emulator. It shares
# the GUI tests' lock: one virtual X server at a time.
add_test(NAME windows.gui COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/gui_test_wine.sh ${ZT_WINDOWS_BIN_DIR}
  ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(windows.gui PROPERTIES LABELS windows FIXTURES_REQUIRED windows_wine TIMEOUT 300
  RESOURCE_LOCK tessrin_gui)

# The play-test's emulator start on Windows: one that ends at once is reported
# with its status and last error line, one that stays is started and ended.
add_test(NAME windows.spawn_watch COMMAND sh ${ZT_WINE_RUN} ${ZT_WINDOWS_BIN_DIR}/spawn-check.exe)
set_tests_properties(windows.spawn_watch PROPERTIES LABELS windows FIXTURES_REQUIRED windows_wine TIMEOUT 300)

# The zip make windows leaves in dist/ carries the suite's version in its name
# and in its README.txt.
add_test(NAME windows.zip_version COMMAND sh -c "unzip -p \"$0\" README.txt | grep -q \"^Version $1 \""
  ${CMAKE_SOURCE_DIR}/dist/zorvan-tools-${PROJECT_VERSION}-windows.zip ${PROJECT_VERSION})
set_tests_properties(windows.zip_version PROPERTIES LABELS windows TIMEOUT 60)
