# kobiki_check_layer_links(<layer folders, lowest first>)
#
# Stops the configuration when a target defined in one layer folder links
# a target defined in a folder above it, so that, say, archiver can never
# come to need commands. Targets of folders outside the layers (bench,
# fuzz, tests) and imported ones (Qt, GoogleTest) are not judged. Call it
# once, after every folder is added. The top-level CMakeLists.txt takes
# the layers from scripts/check-layering.sh, which checks the includes
# against the same order.

# Every target defined in `dir` and the folders it adds.
function(kobiki_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    kobiki_targets_below(${child} child_targets)
    list(APPEND targets ${child_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The layer folder `target` was defined in, or "" when it is none.
function(kobiki_layer_of target layers out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  if(folder IN_LIST layers)
    set(${out} ${folder} PARENT_SCOPE)
  endif()
endfunction()

function(kobiki_check_layer_links)
  set(layers ${ARGN})
  kobiki_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(problems "")
  foreach(target IN LISTS targets)
    kobiki_layer_of(${target} "${layers}" folder)
    if(NOT folder)
      continue()
    endif()
    list(FIND layers ${folder} rank)
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS direct interface)
      # $<LINK_ONLY:x> is how CMake records a static library's private links.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
      if(NOT TARGET "${library}")
        continue()
      endif()
      kobiki_layer_of(${library} "${layers}" library_folder)
      if(NOT library_folder)
        continue()
      endif()
      list(FIND layers ${library_folder} library_rank)
      if(library_rank GREATER rank)
        string(APPEND problems
          "\n  ${target} (${folder}/) links ${library} (${library_folder}/)")
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN layers " <- " order)
    message(FATAL_ERROR
      "A target links a layer above its own (the order is ${order}):${problems}")
  endif()
endfunction()
