# Build conventions shared by every folder.

set(QORV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(QORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A library the engine loads with dlopen: no "lib" prefix, hidden symbols, no undefined references.
function(qorv_engine_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so")
  target_compile_options(${target} PRIVATE ${QORV_WARNINGS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-z,defs)
endfunction()

# A static library of ours; position-independent so that a module can take it in.
function(qorv_static_library target)
  add_library(${target} STATIC ${ARGN})
  target_compile_options(${target} PRIVATE ${QORV_WARNINGS})
endfunction()

# One GoogleTest program; every test case runs in its own process, because the
# libraries keep static state. tests/support gives it the folders of the tree and of the
# built deliverables, child processes and temporary folders.
function(qorv_test target)
  add_executable(${target} ${ARGN})
  target_compile_options(${target} PRIVATE ${QORV_WARNINGS})
  target_link_libraries(${target} PRIVATE qorv_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "QORV_BIN_DIR=${QORV_OUTPUT_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# One Google Benchmark program.
function(qorv_benchmark target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Every scenario file of a folder as one test that qorv-host runs. Tests are named by
# their area, the test folder's name with '_' for '-': test programs <area>_tests (or
# <area>_<part>_tests), scenarios <area>.scenario.<file name>. What a run writes goes
# to the build folder. With ES2, each file also runs on a forced GL ES 2.0 context,
# as <area>.scenario.<file name>.es2.
function(qorv_scenario_tests folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ES2" "" "")
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  string(REPLACE "-" "_" area ${area})
  file(GLOB scenarios CONFIGURE_DEPENDS ${folder}/*.scenario)
  if(NOT scenarios)
    message(FATAL_ERROR "${folder} holds no scenario file")
  endif()
  set(env "QORV_BIN_DIR=${QORV_OUTPUT_DIR}" "QORV_OUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR}" "MESA_SHADER_CACHE_DISABLE=true")
  foreach(scenario ${scenarios})
    get_filename_component(name ${scenario} NAME_WE)
    set(test ${area}.scenario.${name})
    add_test(NAME ${test} COMMAND qorv-host ${scenario} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}")
    if(arg_ES2)
      add_test(NAME ${test}.es2 COMMAND qorv-host ${scenario} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${test}.es2 PROPERTIES ENVIRONMENT "${env};MESA_GLES_VERSION_OVERRIDE=2.0")
    endif()
  endforeach()
endfunction()
