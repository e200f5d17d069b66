# cmake -DSOURCE_DIR=TREE -P check_includes.cmake
# Fails when a source of the stand-in engine includes a header of a deliverable: the
# engine reaches the libraries only through the declarations of engine/, as the real one
# does, so a type of ours that crosses a library boundary shows up here.
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE sources "${SOURCE_DIR}/host/*.h" "${SOURCE_DIR}/host/*.cpp" "${SOURCE_DIR}/host/*.inc")
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(cl_dll|dlls|pm_shared|game_shared|menu|glrender|nullrender)/")
  foreach(line ${lines})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    string(APPEND found "${name}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the stand-in engine includes headers of the deliverables:\n${found}")
endif()
