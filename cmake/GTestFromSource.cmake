# GoogleTest for a cross build, where Debian ships no prebuilt library: a dependency provider
# that answers find_package(GTest) by building Debian's googletest sources (package googletest,
# /usr/src/googletest) as part of the project. Used through CMAKE_PROJECT_TOP_LEVEL_INCLUDES by
# the mingw preset, so that tests/CMakeLists.txt stays the same for every build.
set(LEXORIN_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")

macro(lexorin_provide_gtest method package)
  if("${package}" STREQUAL "GTest")
    if(NOT TARGET GTest::gtest)
      set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      add_subdirectory(${LEXORIN_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    set(GTest_FOUND TRUE)
  endif()
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER lexorin_provide_gtest SUPPORTED_METHODS FIND_PACKAGE)
