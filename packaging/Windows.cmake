# The Windows packages: a portable ZIP (`cpack -G ZIP` in the Windows build tree) and an
# installer (`cpack -G NSIS`), both with dicttest.exe, lexorin-lookup.exe, en.dat beside them,
# a README and the licence texts.
#
# en.dat is built on Linux from the system's WordNet and GCIDE (lexorin-mkdat of the host build)
# and given here as LEXORIN_PACKAGE_EN_DAT; the project never commits one. Without it, packaging
# stops with a message instead of making a ZIP that cannot look anything up. A link is packed as
# the file it leads to.
set(LEXORIN_PACKAGE_EN_DAT "" CACHE FILEPATH "en.dat to put into the Windows ZIP (e.g. written by the host's lexorin-mkdat)")

install(TARGETS dicttest RUNTIME DESTINATION .)
install(TARGETS lexorin-lookup RUNTIME DESTINATION .)
if(LEXORIN_PACKAGE_EN_DAT)
  install(CODE "
    if(NOT EXISTS \"${LEXORIN_PACKAGE_EN_DAT}\")
      message(FATAL_ERROR \"LEXORIN_PACKAGE_EN_DAT names ${LEXORIN_PACKAGE_EN_DAT}, which does not exist\")
    endif()
    file(REAL_PATH \"${LEXORIN_PACKAGE_EN_DAT}\" en_dat)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}\" TYPE FILE FILES \"\${en_dat}\" RENAME en.dat
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
else()
  install(CODE "message(FATAL_ERROR \"No en.dat for the package: configure with -DLEXORIN_PACKAGE_EN_DAT=PATH (lexorin-mkdat -o PATH writes one)\")")
endif()
# The papers, as Windows' editors expect text: CR LF line ends. The GPL's text is a copy kept in
# the source tree, so that the package does not depend on what the build machine has installed.
set(papers
  ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt README.txt
  ${PROJECT_SOURCE_DIR}/packaging/windows/COPYRIGHT.txt COPYRIGHT.txt
  ${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt
  ${PROJECT_SOURCE_DIR}/resources/licenses/GPL-3.txt GPL-3.txt
  ${PROJECT_SOURCE_DIR}/resources/licenses/GFDL-1.3.txt GFDL-1.3.txt)
while(papers)
  list(POP_FRONT papers source name)
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/papers/${name} @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/papers/${name} DESTINATION .)
endwhile()

set(CPACK_PACKAGE_NAME Lexorin)
set(CPACK_PACKAGE_VENDOR "The Lexorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackOptions.cmake)
set(CPACK_STRIP_FILES ON) # the debug information stays in the build tree
set(CPACK_PACKAGE_FILE_NAME "Lexorin-${PROJECT_VERSION}-win64")
# The installer: packaging/windows/NSIS.template.in, found through the module path, in place of
# CPack's own, which installs for all users and asks for administrator rights.
list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/lexorin.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/lexorin.ico)
# The installer's own papers, made at build time from the source tree and never kept in it: the
# licence page from the copyright file and every licence text beside it, the pictures of its pages
# from the icon's drawing.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(installer_papers ${CMAKE_CURRENT_BINARY_DIR}/installer)
file(GLOB licence_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/licenses/*)
add_custom_command(OUTPUT ${installer_papers}/licence.txt
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/windows/make_licence_page.py
    ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${installer_papers}/licence.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/make_licence_page.py ${PROJECT_SOURCE_DIR}/resources/copyright
    ${licence_texts}
  COMMENT "The installer's licence page")
add_custom_command(OUTPUT ${installer_papers}/welcome.bmp ${installer_papers}/header.bmp
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/windows/make_installer_pictures.py ${installer_papers}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/make_installer_pictures.py ${PROJECT_SOURCE_DIR}/resources/make_icon.py
  COMMENT "The installer's pictures, from the icon")
add_custom_target(installer_papers ALL
  DEPENDS ${installer_papers}/licence.txt ${installer_papers}/welcome.bmp ${installer_papers}/header.bmp)
# (Not CPACK_RESOURCE_FILE_LICENSE: CPack wants that file to exist when CMake runs.)
set(CPACK_LEXORIN_LICENCE_PAGE ${installer_papers}/licence.txt)
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${installer_papers}/welcome.bmp)
set(CPACK_NSIS_MUI_HEADERIMAGE ${installer_papers}/header.bmp)
include(CPack)
