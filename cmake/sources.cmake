# zt_sources(VAR FOLDER FILE...): the .cpp files of FOLDER into VAR, after
# checking that each FILE (a program's main, the sources a target cannot do
# without) is there. A missing one stops the configure with its name, so a
# program is never silently left out of the build.
function(zt_sources var folder)
  foreach(file ${ARGN})
    if(NOT EXISTS ${folder}/${file})
      message(FATAL_ERROR "The source file ${folder}/${file} is missing")
    endif()
  endforeach()
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB found ${folder}/*.cpp)  # its test runs in script mode, without a build to re-glob
  else()
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp)
  endif()
  if(NOT found)
    message(FATAL_ERROR "The folder ${folder} holds no source file")
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()
