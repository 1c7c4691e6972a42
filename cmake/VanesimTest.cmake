# One helper for every GoogleTest executable: vanesim_add_gtest(NAME SOURCES... LIBS libs...);
# each links the test-support library (tests/support).
find_package(GTest REQUIRED)
include(GoogleTest)

function(vanesim_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vanesim_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
