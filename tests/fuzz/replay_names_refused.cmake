# cmake -DREPLAY=PROGRAM [-DREACHING=FILE] -DREFUSED=FILE [-DTMPDIR=FOLDER] -P replay_names_refused.cmake
# The replay's own check: PROGRAM (a target's replay) is handed REACHING, an input that
# reaches the code under test, and REFUSED, one that never does (with TMPDIR, the
# temporary folder the target makes its game folder in, made first). The replay must
# fail and name REFUSED, counting REACHING alone.
cmake_minimum_required(VERSION 3.25)

set(inputs ${REFUSED})
set(reaching 0)
if(DEFINED REACHING)
  list(PREPEND inputs ${REACHING})
  set(reaching 1)
endif()
list(LENGTH inputs count)
set(environment)
if(DEFINED TMPDIR)
  file(MAKE_DIRECTORY ${TMPDIR})
  set(environment ${CMAKE_COMMAND} -E env TMPDIR=${TMPDIR})
endif()
execute_process(COMMAND ${environment} ${REPLAY} ${inputs} RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the replay passed over an input that never reached the parser:\n${err}")
endif()
set(expected "replayed ${count} inputs: ${reaching} reached the parser, 1 refused before it: ${REFUSED}\n")
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the line\n${expected}in the replay's output:\n${out}${err}")
endif()
