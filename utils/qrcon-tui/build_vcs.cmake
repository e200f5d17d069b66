# Writes the commit date, id and branch of the source tree into a C++ file.
# Runs at every build; the file is only rewritten when its text changes, so an
# unchanged commit rebuilds nothing.
find_package(Git QUIET)
set(date "")
set(commit "unknown")
set(branch "unknown")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ci
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE out RESULT_VARIABLE rc
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0)
    set(date "${out}")
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE out RESULT_VARIABLE rc
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0)
    set(commit "${out}")
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --abbrev-ref HEAD
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE out RESULT_VARIABLE rc
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0)
    set(branch "${out}")
  endif()
endif()
# Quotes and backslashes cannot come from git here, but keep the literal well formed.
foreach(var date commit branch)
  string(REPLACE "\\" "\\\\" ${var} "${${var}}")
  string(REPLACE "\"" "\\\"" ${var} "${${var}}")
endforeach()
set(text "// Generated at build time from the version-control system.\n#include \"utils/qrcon-tui/build_number.h\"\n\nconst char g_buildcommit_date[] = \"${date}\";\nconst char g_buildcommit[] = \"${commit}\";\nconst char g_buildbranch[] = \"${branch}\";\n")
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
