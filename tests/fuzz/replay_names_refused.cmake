# cmake -DREPLAY=PROGRAM -DSOUND=FILE -DWORK=FOLDER -P replay_names_refused.cmake
# The replay's own check: PROGRAM (the studio check's replay) is handed a sound model
# and a file shorter than a studio header, which the target turns away before its
# parser. The replay must fail and name that file, counting the one that reached it.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY ${WORK})
set(short ${WORK}/shorter_than_a_header.mdl)
file(WRITE ${short} "QSTD")
execute_process(COMMAND ${REPLAY} ${SOUND} ${short} RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the replay passed over an input that never reached the parser:\n${err}")
endif()
set(expected "replayed 2 inputs: 1 reached the parser, 1 refused before it: ${short}\n")
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the line\n${expected}in the replay's output:\n${out}${err}")
endif()
