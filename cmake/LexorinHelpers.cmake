# Strict warnings for the project's own targets; PRIVATE so consumers are not forced into them.
function(lexorin_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${LEXORIN_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wno-sign-conversion $<$<BOOL:${LEXORIN_WERROR}>:-Werror>)
  endif()
endfunction()

# Registers one GoogleTest executable with CTest:
#   lexorin_add_gtest(name SOURCES ... LIBS ... [LABELS ...])
# Each case is a test of its own; with LEXORIN_TEST_WHOLE_PROGRAMS the program is one test. The
# labels (see tests/CMakeLists.txt) let scripts pick tests with ctest -L.
function(lexorin_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  lexorin_warnings(${name})
  if(LEXORIN_TEST_WHOLE_PROGRAMS)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  else()
    # Listing the tests starts the program, through wine when cross-compiled: give it time.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    # gtest_discover_tests hands its PROPERTIES on as one flat list, which would split a list of
    # labels; a file of our own, read after its own, labels the tests it found (${name}_TESTS).
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_file} "if(${name}_TESTS)
  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
endfunction()

# lexorin_missing_programs(<out> <name>...): the names that find_program does not find.
function(lexorin_missing_programs out)
  set(missing)
  foreach(program ${ARGN})
    string(MAKE_C_IDENTIFIER "LEXORIN_PROGRAM_${program}" variable)
    find_program(${variable} ${program})
    if(NOT ${variable})
      list(APPEND missing ${program})
    endif()
  endforeach()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()
