# Part of the install: the relative symbolic links of the layout.
#   LEXORIN_LINKS  a list of quadruples: link dir, link name, target dir, target name; the dirs
#                  relative to the install prefix or absolute, as GNUInstallDirs gives them.
# The link's text is the path from the link's full directory to the target's, so it holds in
# the installed system whatever DESTDIR the files are staged under.
function(lexorin_full_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

list(LENGTH LEXORIN_LINKS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 4)
  math(EXPR j1 "${i} + 1")
  math(EXPR j2 "${i} + 2")
  math(EXPR j3 "${i} + 3")
  list(GET LEXORIN_LINKS ${i} link_dir)
  list(GET LEXORIN_LINKS ${j1} link_name)
  list(GET LEXORIN_LINKS ${j2} target_dir)
  list(GET LEXORIN_LINKS ${j3} target_name)
  lexorin_full_dir(link_dir "${link_dir}")
  lexorin_full_dir(target_dir "${target_dir}")
  file(RELATIVE_PATH text "${link_dir}" "${target_dir}/${target_name}")
  set(link "$ENV{DESTDIR}${link_dir}/${link_name}")
  message(STATUS "Installing: ${link} -> ${text}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${link_dir}")
  file(CREATE_LINK "${text}" "${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()
