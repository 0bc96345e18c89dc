# cmake -DMKDAT=<lexorin-mkdat> -DOUTPUT=<.../en.dat> -P WriteEnDat.cmake
# Writes OUTPUT with lexorin-mkdat unless a file is already there: an existing en.dat may be
# the user's own word list and is never replaced.
if(EXISTS "${OUTPUT}" OR IS_SYMLINK "${OUTPUT}")
  message(STATUS "Keeping ${OUTPUT}")
  return()
endif()
get_filename_component(directory "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${directory}")
execute_process(COMMAND "${MKDAT}" -o "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # lexorin-mkdat fails alike for a missing source and for an output it cannot write: a file
  # made beside the output tells the two apart.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${OUTPUT}.writable"
                  RESULT_VARIABLE unwritable OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE "${OUTPUT}.writable")
  if(NOT unwritable EQUAL 0)
    message(FATAL_ERROR "lexorin-mkdat could not write ${OUTPUT}: no file can be made in ${directory}.")
  endif()
  message(FATAL_ERROR "lexorin-mkdat failed (${result}), as it says above; when it names a source, "
    "the 'dict' group of scripts/deps.sh is missing.")
endif()
