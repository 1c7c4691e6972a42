# One helper for every GoogleTest executable:
#   vanesim_add_gtest(NAME SOURCES... LIBS libs... [LABELS labels...])
# each links the test-support library (tests/support). The labels sort tests for the inner loop:
# `slow` (seconds each; `ctest -LE slow` leaves them out), `gui`, `fuzz`, `package`.
find_package(GTest REQUIRED)
include(GoogleTest)

# Each build's tests keep their files in a folder of the build's own (GoogleTest's TempDir() reads
# TEST_TMPDIR), so that two builds tested at once on one machine never share a file in /tmp.
set(VANESIM_TEST_TMPDIR "${CMAKE_BINARY_DIR}/test-tmp/")
file(MAKE_DIRECTORY "${VANESIM_TEST_TMPDIR}")

function(vanesim_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vanesim_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "TEST_TMPDIR=${VANESIM_TEST_TMPDIR}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TEST_TMPDIR=${VANESIM_TEST_TMPDIR}")
  endif()
endfunction()
