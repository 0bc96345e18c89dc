# Part of the install: makes sure the build tree holds the en.dat to install. When it does not,
# lexorin-mkdat writes it from the system's WordNet and GCIDE; when that cannot be done, the
# install stops here, so that no program is installed without its dictionary.
#   LEXORIN_EN_DAT        the build tree's en.dat
#   LEXORIN_MKDAT         lexorin-mkdat, or empty when it was not built (no zlib)
#   LEXORIN_WRITE_EN_DAT  tools/mkdat/WriteEnDat.cmake
if(EXISTS "${LEXORIN_EN_DAT}")
  return()
endif()
if(LEXORIN_MKDAT STREQUAL "" OR NOT EXISTS "${LEXORIN_MKDAT}")
  message(FATAL_ERROR "No dictionary to install: ${LEXORIN_EN_DAT} is missing and lexorin-mkdat "
    "was not built. Install zlib1g-dev, wordnet-base and dict-gcide (scripts/deps.sh dict), "
    "build again, or put an en.dat there.")
endif()
message(STATUS "Writing ${LEXORIN_EN_DAT} from WordNet and GCIDE")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DMKDAT=${LEXORIN_MKDAT}" "-DOUTPUT=${LEXORIN_EN_DAT}"
                        -P "${LEXORIN_WRITE_EN_DAT}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${LEXORIN_EN_DAT}")
  message(FATAL_ERROR "No dictionary to install: lexorin-mkdat could not write ${LEXORIN_EN_DAT}.")
endif()
