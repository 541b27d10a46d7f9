# zt_sources on the converter's folder: with main.cpp named it lists the
# folder's sources; with a file that is not there it stops, naming the file.
include(${SOURCE_DIR}/cmake/sources.cmake)
zt_sources(found ${SOURCE_DIR}/converter main.cpp)
list(FIND found ${SOURCE_DIR}/converter/main.cpp at)
if(at EQUAL -1)
  message(FATAL_ERROR "zt_sources did not list converter/main.cpp: ${found}")
endif()
zt_sources(found ${SOURCE_DIR}/converter main.cpp no_such_main.cpp)
message(FATAL_ERROR "zt_sources went on past a missing file")
