# Build conventions shared by every folder.

set(QORV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# The presets compile through ccache (scripts/setup.sh installs it); without it the
# compiler runs directly.
find_program(QORV_CCACHE ccache)
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache" AND NOT QORV_CCACHE)
    message(WARNING "ccache is not installed: compiling ${lang} without it")
    set(CMAKE_${lang}_COMPILER_LAUNCHER "")
  endif()
endforeach()
# mold links a test program several times faster than the system's linker, and the test
# presets link some eighty programs (scripts/setup.sh installs it).
find_program(QORV_MOLD mold)
if(QORV_MOLD)
  add_link_options(-fuse-ld=mold)
else()
  message(STATUS "mold is not installed: linking with the system's linker")
endif()
# The presets give ccache the tree as its base folder, so that checkouts at other paths
# share its objects; debug information then names the build folder relative to the tree
# too, or it would differ between checkouts.
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

# float-cast-overflow is not part of "undefined" in GCC: a float from a server, a file or a
# console variable that no integer can hold must stop the test as any other undefined act.
if(QORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz preset: every library is built with libFuzzer's coverage and both sanitizers;
# only the fuzz targets link libFuzzer itself (tests/fuzz/).
if(QORV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -O1)
  # A fuzzer's report needs file and line of each frame, not variables and types: line
  # tables alone cost a fraction of full debug information to compile and link.
  set(CMAKE_C_FLAGS_DEBUG "-gline-tables-only")
  set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
  add_link_options(-fsanitize=address,undefined)
endif()

# A library the engine loads with dlopen: no "lib" prefix, no undefined references, and
# only the functions its version script lists exported. Hidden visibility keeps our own
# code inside; the version script keeps in what the compiler still marks global, such as
# the standard library's template code, so that the dynamic linker never binds it across
# libraries. tests/exports checks every module against its list.
#   qorv_engine_module(TARGET EXPORTS file.map SOURCES...)
function(qorv_engine_module target)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "EXPORTS" "")
  if(NOT module_EXPORTS)
    message(FATAL_ERROR "qorv_engine_module(${target}): EXPORTS names no version script")
  endif()
  get_filename_component(map ${module_EXPORTS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${target} MODULE ${module_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" LINK_DEPENDS ${map} QORV_EXPORT_LIST ${map})
  target_compile_options(${target} PRIVATE ${QORV_WARNINGS})
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  # clang puts the sanitizers' and libFuzzer's runtimes into the program alone, so a
  # module of the fuzz build is left with references the program answers.
  if(NOT QORV_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-z,defs)
  endif()
  set_property(GLOBAL APPEND PROPERTY QORV_ENGINE_MODULES ${target})
endfunction()

# A static library of ours; position-independent so that a module can take it in.
function(qorv_static_library target)
  add_library(${target} STATIC ${ARGN})
  target_compile_options(${target} PRIVATE ${QORV_WARNINGS})
endfunction()

# A program the tests start hundreds of times (a test program, qorv-host, a replay, a
# benchmark) is linked at a fixed address: a position-independent program applies its
# relocations at every start, and the sanitizers' records give a test program about a
# million and a half of them. The shipped programs stay position-independent.
function(qorv_fixed_address target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fno-pie)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# What every test process is given: the built deliverables, and a shader cache of the
# build's own. Most test processes start the GL driver, and without the cache each one
# compiles the same shaders again (about a quarter of what the GL tests take).
set(QORV_TEST_ENV "QORV_BIN_DIR=${QORV_OUTPUT_DIR};MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/mesa-shader-cache")

# One GoogleTest program; every test case runs in its own process, because the
# libraries keep static state. tests/support gives it the folders of the tree and of the
# built deliverables, child processes and temporary folders, and the setups it shares
# with the benchmarks (which take only what the program uses).
function(qorv_test target)
  add_executable(${target} ${ARGN})
  target_compile_options(${target} PRIVATE ${QORV_WARNINGS})
  target_link_libraries(${target} PRIVATE qorv_linked_support qorv_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  qorv_fixed_address(${target})
  # A test file costs more in the templates it instantiates (GoogleTest's, the standard
  # library's) than in its own code: compiled eight at a time, each is instantiated once.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # Compiled together, a test file's fixture in an unnamed namespace looks to the compiler
  # like one declared in a header, which it warns of; each file still has its own.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  # GoogleTest's headers, parsed once (tests/support); a C source of a test takes none.
  target_precompile_headers(${target} REUSE_FROM qorv_test_headers)
  foreach(source ${ARGN})
    if(source MATCHES "\\.c$")
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "${QORV_TEST_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# One Google Benchmark program, with the support the tests have (tests/support). With the
# tests it is also the test bench.<target>: one short pass of every benchmark, so that a
# crash, a sanitizer report or a benchmark that gives up on its fixture (SkipWithError,
# reported as "ERROR OCCURRED") fails; its figures mean nothing there, only the bench
# preset's do.
function(qorv_benchmark target)
  add_executable(${target} ${ARGN})
  target_compile_options(${target} PRIVATE ${QORV_WARNINGS})
  target_link_libraries(${target} PRIVATE qorv_linked_support qorv_test_support benchmark::benchmark)
  qorv_fixed_address(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(QORV_TESTS)
    add_test(NAME bench.${target} COMMAND ${target} --benchmark_min_time=0.000001
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(bench.${target} PROPERTIES
      ENVIRONMENT "${QORV_TEST_ENV}"
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
  endif()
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
  set(env "${QORV_TEST_ENV};QORV_OUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR}")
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
