# What the build builds, said by two options and checked before anything else is configured:
#   LEXORIN_FRONT_END  the window dicttest is built on: qt (Qt 6 Widgets; Linux), win32 (the
#                      Win32 API; Windows) or none (no window and no dicttest: the core, the tools
#                      and their tests). Default: win32 on Windows, qt elsewhere.
#   LEXORIN_SANITIZE   the sanitizers every target is built with, as Clang and GCC name them:
#                      address,undefined or thread; empty for none.
# A combination that no preset builds stops the configure step with what to use instead.

if(WIN32)
  set(lexorin_default_front_end win32)
else()
  set(lexorin_default_front_end qt)
endif()
# LEXORIN_BUILD_GUI named the front end before: ON the Qt one, OFF the Win32 one on Windows and
# none elsewhere. A build tree configured with it keeps its meaning once.
if(DEFINED LEXORIN_BUILD_GUI)
  if(NOT DEFINED CACHE{LEXORIN_FRONT_END})
    if(LEXORIN_BUILD_GUI)
      set(lexorin_default_front_end qt)
    elseif(NOT WIN32)
      set(lexorin_default_front_end none)
    endif()
    message(STATUS "LEXORIN_BUILD_GUI is replaced by LEXORIN_FRONT_END: taken as LEXORIN_FRONT_END=${lexorin_default_front_end}")
  endif()
  unset(LEXORIN_BUILD_GUI CACHE)
endif()
set(LEXORIN_FRONT_END "${lexorin_default_front_end}" CACHE STRING
  "The window dicttest is built on: qt (Qt 6 Widgets, Linux), win32 (Win32 API, Windows) or none")
set_property(CACHE LEXORIN_FRONT_END PROPERTY STRINGS qt win32 none)
set(LEXORIN_SANITIZE "" CACHE STRING
  "Sanitizers for every target (Clang or GCC): address,undefined or thread; empty for none")
set_property(CACHE LEXORIN_SANITIZE PROPERTY STRINGS "" "address,undefined" address undefined thread)

if(NOT LEXORIN_FRONT_END MATCHES "^(qt|win32|none)$")
  message(FATAL_ERROR "LEXORIN_FRONT_END is '${LEXORIN_FRONT_END}': it is one of qt, win32 or none")
endif()
if(LEXORIN_FRONT_END STREQUAL "win32" AND NOT WIN32)
  message(FATAL_ERROR "LEXORIN_FRONT_END=win32 builds for Windows only: cross-build with the mingw "
    "preset, or use qt (the window on Linux) or none here")
endif()
if(LEXORIN_FRONT_END STREQUAL "qt" AND WIN32)
  message(FATAL_ERROR "LEXORIN_FRONT_END=qt is built on Linux only (its end of the session is POSIX's "
    "signals): on Windows use win32, the native window (the mingw preset), or none")
endif()
if(LEXORIN_BUILD_WINDOW_BENCH AND NOT LEXORIN_FRONT_END STREQUAL "qt")
  message(FATAL_ERROR "LEXORIN_BUILD_WINDOW_BENCH measures the Qt window: it needs LEXORIN_FRONT_END=qt "
    "(the wbench preset)")
endif()

if(LEXORIN_SANITIZE STREQUAL "")
  message(STATUS "Front end: ${LEXORIN_FRONT_END}; sanitizers: none")
else()
  message(STATUS "Front end: ${LEXORIN_FRONT_END}; sanitizers: ${LEXORIN_SANITIZE}")
endif()

# The sanitizers: one list, each name checked, and the flags that go with them added here, so
# that nothing below has to search the compiler's flags for them.
set(lexorin_sanitizers)
if(NOT LEXORIN_SANITIZE STREQUAL "")
  string(REPLACE "," ";" lexorin_sanitizers "${LEXORIN_SANITIZE}")
endif()
foreach(sanitizer IN LISTS lexorin_sanitizers)
  if(NOT sanitizer MATCHES "^(address|undefined|thread)$")
    message(FATAL_ERROR "LEXORIN_SANITIZE names '${sanitizer}': the sanitizers are address, undefined and thread")
  endif()
endforeach()
if(lexorin_sanitizers)
  if("thread" IN_LIST lexorin_sanitizers AND NOT lexorin_sanitizers STREQUAL "thread")
    message(FATAL_ERROR "LEXORIN_SANITIZE=${LEXORIN_SANITIZE}: ThreadSanitizer runs alone (the tsan preset)")
  endif()
  if(WIN32 OR MSVC)
    message(FATAL_ERROR "LEXORIN_SANITIZE is for Linux builds with Clang or GCC (the asan and tsan presets)")
  endif()
  add_compile_options(-fsanitize=${LEXORIN_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${LEXORIN_SANITIZE})
  if(NOT lexorin_sanitizers STREQUAL "thread")
    # The first report ends the test that caused it; the standard library checks its own bounds.
    add_compile_options(-fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS)
  endif()
endif()
if(LEXORIN_BUILD_FUZZ)
  # Every target gives libFuzzer its coverage; the fuzz targets add libFuzzer's main, and fuzz/
  # stops a compiler without it.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
