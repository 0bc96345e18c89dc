# Part of the install: makes sure the build tree holds the en.dat to install, and installs it.
# When the build tree has none, lexorin-mkdat writes it from the system's WordNet and GCIDE; when
# that cannot be done, the install stops here, so that no program is installed without its
# dictionary. An en.dat that is a symbolic link is installed as the file it leads to: the link's
# text names a path on the build machine.
#   LEXORIN_BUILD_TREE_EN_DAT    the build tree's en.dat
#   LEXORIN_MKDAT                lexorin-mkdat, or empty when it was not built (no zlib)
#   LEXORIN_WRITE_EN_DAT         tools/mkdat/WriteEnDat.cmake
#   LEXORIN_EN_DAT_DESTINATION   the directory to install it into, relative to
#                                CMAKE_INSTALL_PREFIX or absolute; DESTDIR applies
set(en_dat "${LEXORIN_BUILD_TREE_EN_DAT}")
if(IS_SYMLINK "${en_dat}" AND NOT EXISTS "${en_dat}")
  file(READ_SYMLINK "${en_dat}" target)
  message(FATAL_ERROR "No dictionary to install: ${en_dat} is a link to ${target}, which does not exist.")
endif()
if(NOT EXISTS "${en_dat}")
  if(LEXORIN_MKDAT STREQUAL "" OR NOT EXISTS "${LEXORIN_MKDAT}")
    message(FATAL_ERROR "No dictionary to install: ${en_dat} is missing and lexorin-mkdat "
      "was not built. Install zlib1g-dev, wordnet-base, dict-gcide and wamerican (scripts/deps.sh dict), "
      "build again, or put an en.dat there.")
  endif()
  message(STATUS "Writing ${en_dat} from WordNet and GCIDE")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DMKDAT=${LEXORIN_MKDAT}" "-DOUTPUT=${en_dat}"
                          -P "${LEXORIN_WRITE_EN_DAT}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS "${en_dat}")
    message(FATAL_ERROR "No dictionary to install: lexorin-mkdat could not write ${en_dat}.")
  endif()
endif()

file(REAL_PATH "${en_dat}" source)
set(destination "${LEXORIN_EN_DAT_DESTINATION}")
if(NOT IS_ABSOLUTE "${destination}")
  set(destination "${CMAKE_INSTALL_PREFIX}/${destination}")
endif()
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${source}" RENAME en.dat
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
