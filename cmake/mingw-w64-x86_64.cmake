# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, for
# std::thread). Everything is linked statically, so that the .exe files run under wine or on
# Windows without any DLL beside them. When wine is installed, CTest runs the tests through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LEXORIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LEXORIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEXORIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LEXORIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LEXORIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The test programs run through wine-test.sh, which starts one again when wine ended it before
# it ran; the test scripts call wine itself (LEXORIN_WINE).
find_program(LEXORIN_WINE NAMES wine64 wine)
if(LEXORIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-test.sh ${LEXORIN_WINE})
endif()
