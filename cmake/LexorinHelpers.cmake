# Strict warnings for the project's own targets; PRIVATE so consumers are not forced into them.
function(lexorin_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${LEXORIN_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wno-sign-conversion $<$<BOOL:${LEXORIN_WERROR}>:-Werror>)
  endif()
endfunction()

# Registers one GoogleTest executable with CTest: lexorin_add_gtest(name SOURCES ... LIBS ...)
function(lexorin_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  lexorin_warnings(${name})
  # Listing the tests starts the program, through wine when cross-compiled: give it time.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
