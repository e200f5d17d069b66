# cmake -DREPLAY=PROGRAM [-DREACHING=FILE] -DREFUSED=FILE [-DTMPDIR=FOLDER] -P replay_names_refused.cmake
# cmake -DREPLAY=PROGRAM -DREACHING=FILE -DREFUSED_FOLDER=FOLDER [-DEMPTY=ON] -P replay_names_refused.cmake
# The replay's own checks. PROGRAM (a target's replay) is handed REACHING, an input that
# reaches the code under test, and either
# - REFUSED, one that never does (with TMPDIR, the temporary folder the target makes its
#   game folder in, made first): the replay must fail and name REFUSED, counting
#   REACHING alone; or
# - "--refused REFUSED_FOLDER", where REFUSED_FOLDER does not exist (with EMPTY, is made
#   empty first): a refused folder named holds inputs the target keeps, so the replay
#   must fail and name it.
cmake_minimum_required(VERSION 3.25)

set(environment)
if(DEFINED REFUSED_FOLDER)
  file(REMOVE_RECURSE ${REFUSED_FOLDER})
  if(EMPTY)
    file(MAKE_DIRECTORY ${REFUSED_FOLDER})
  endif()
  set(arguments ${REACHING} --refused ${REFUSED_FOLDER})
  set(expected "no refused input where one is kept: ${REFUSED_FOLDER}\n")
else()
  set(arguments ${REFUSED})
  set(reaching 0)
  if(DEFINED REACHING)
    list(PREPEND arguments ${REACHING})
    set(reaching 1)
  endif()
  list(LENGTH arguments count)
  set(expected "replayed ${count} inputs: ${reaching} reached the parser, 1 refused before it: ${REFUSED}\n")
  if(DEFINED TMPDIR)
    file(MAKE_DIRECTORY ${TMPDIR})
    set(environment ${CMAKE_COMMAND} -E env TMPDIR=${TMPDIR})
  endif()
endif()
execute_process(COMMAND ${environment} ${REPLAY} ${arguments} RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the replay passed where it must fail:\n${err}")
endif()
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the line\n${expected}in the replay's output:\n${out}${err}")
endif()
