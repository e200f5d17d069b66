# Runs our clang-format wrapper over every C and C++ source of the tree, each file with
# the nearest .clang-format of its area.
#   cmake -DMODE=check|fix -DWRAPPER=<qorv-clang-format> -DCLANG_FORMAT=<clang-format-19>
#         -DSOURCE_DIR=<tree> -P format_sources.cmake
# check: dry run; lists every file that differs and fails. fix: rewrites them in place.
# Generated tables (.inc) and what npm installs are not ours to format.
set(areas engine public brevix cl_dll dlls pm_shared game_shared common glrender ref nullrender
    menu utils host tests bench)
set(files)
foreach(area ${areas})
  if(IS_DIRECTORY ${SOURCE_DIR}/${area})
    file(GLOB_RECURSE found ${SOURCE_DIR}/${area}/*.c ${SOURCE_DIR}/${area}/*.cc
         ${SOURCE_DIR}/${area}/*.cpp ${SOURCE_DIR}/${area}/*.h)
    list(FILTER found EXCLUDE REGEX "/node_modules/")
    list(APPEND files ${found})
  endif()
endforeach()
list(SORT files)

if(MODE STREQUAL "check")
  set(flags --dry-run --Werror)
elseif(MODE STREQUAL "fix")
  set(flags -i)
else()
  message(FATAL_ERROR "format_sources.cmake: MODE must be check or fix")
endif()

set(ENV{QORV_CLANG_FORMAT_BIN} ${CLANG_FORMAT})
execute_process(COMMAND ${WRAPPER} ${flags} ${files}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status)
list(LENGTH files count)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${count} sources: some are not formatted (fix them with: cmake --build --preset native --target format)")
endif()
message(STATUS "${count} sources formatted")
