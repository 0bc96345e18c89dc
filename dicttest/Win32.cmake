# dicttest on the Win32 API: one windowed executable with its C++ run-time linked in (the
# toolchain links statically), the manifest, icon and version information from resources/.
add_library(lexorin_app_win32 STATIC Application_win32.cpp Application_win32.h)
add_library(Lexorin::App ALIAS lexorin_app_win32)
target_include_directories(lexorin_app_win32 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(lexorin_app_win32 PUBLIC Lexorin::Window)
lexorin_warnings(lexorin_app_win32)

add_executable(dicttest WIN32 main_win32.cpp ${PROJECT_SOURCE_DIR}/resources/lexorin.rc)
target_link_libraries(dicttest PRIVATE Lexorin::App)
lexorin_warnings(dicttest)
if(MSVC)
  # The resource script carries the manifest; the linker must not add a second one.
  target_link_options(dicttest PRIVATE /MANIFEST:NO)
endif()
