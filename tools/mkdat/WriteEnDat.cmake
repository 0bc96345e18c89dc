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
  message(FATAL_ERROR "lexorin-mkdat failed (${result}); is the 'dict' group of scripts/deps.sh installed?")
endif()
