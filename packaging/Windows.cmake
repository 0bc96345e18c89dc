# The portable Windows package: one ZIP with dicttest.exe, lexorin-lookup.exe, en.dat beside
# them and the licence texts. `cpack -G ZIP` in the Windows build tree makes it.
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
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/resources/copyright DESTINATION . RENAME COPYRIGHT.txt)

set(CPACK_PACKAGE_NAME Lexorin)
set(CPACK_PACKAGE_VENDOR "The Lexorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON) # the debug information stays in the build tree
set(CPACK_PACKAGE_FILE_NAME "Lexorin-${PROJECT_VERSION}-win64")
include(CPack)
