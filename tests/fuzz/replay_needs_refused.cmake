# cmake -DREPLAY=PROGRAM -DREACHING=FILE -DREFUSED=FOLDER [-DEMPTY=ON] -P replay_needs_refused.cmake
# The replay's own check: PROGRAM (a target's replay) is handed REACHING, an input that
# reaches the code under test, and "--refused FOLDER", where FOLDER does not exist (with
# EMPTY, is made empty first). A refused folder named holds inputs the target keeps, so
# the replay must fail and name it.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${REFUSED})
if(EMPTY)
  file(MAKE_DIRECTORY ${REFUSED})
endif()
execute_process(COMMAND ${REPLAY} ${REACHING} --refused ${REFUSED} RESULT_VARIABLE result ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the replay passed with a refused folder that holds no input:\n${err}")
endif()
set(expected "no refused input where one is kept: ${REFUSED}\n")
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the line\n${expected}in the replay's output:\n${err}")
endif()
