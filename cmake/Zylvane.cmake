# One static library per folder (an area under core/, ui/, cockpit/ … is a folder of its
# own), built from the sources directly in it, and one test program per library from the
# *_test.cpp files beside the code.
#
#   zyl_library(NAME <lib> [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# DEPS are the libraries the folder's code really includes from; they must lie below it
# (ARCHITECTURE.md; scripts/check_layers.py enforces it). Helpers for tests live in a
# testing/ folder beside the code and are compiled into the test program only.
#
# With ZYL_UNITY a target's sources compile in batches and every target reuses one of three
# precompiled headers (the standard library for the libraries; that and GoogleTest for the
# test programs; the standard library for the other programs). A name local to one source
# file must then differ from the local names of the other sources of its folder.
function(zyl_library)
  cmake_parse_arguments(Z "" "NAME" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(_src)
  set(_tests)
  foreach(f IN LISTS _all)
    if(f MATCHES "_test\\.cpp$")
      list(APPEND _tests ${f})
    elseif(f MATCHES "_fuzz\\.cpp$" OR f MATCHES "/main\\.cpp$")
      # fuzz targets and program entry files belong to their own targets
    else()
      list(APPEND _src ${f})
    endif()
  endforeach()
  if(NOT _src)
    # a folder whose code has not landed yet still gives a library to link
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${Z_NAME}_empty.cpp)
    file(WRITE ${_empty} "")
    set(_src ${_empty})
  endif()
  add_library(${Z_NAME} STATIC ${_src})
  target_include_directories(${Z_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${Z_NAME} PUBLIC ${Z_DEPS})
  set(_pch zyl_library_pch)
  if(CMAKE_BUILD_TYPE STREQUAL "Check" AND Z_NAME IN_LIST ZYL_CHECK_UNOPTIMISED)
    target_compile_options(${Z_NAME} PRIVATE -O0)
    set(_pch zyl_unoptimised_library_pch)
  endif()
  if(ZYL_UNITY)
    target_precompile_headers(${Z_NAME} REUSE_FROM ${_pch})
  endif()
  if(ZYL_FUZZ)
    # libFuzzer targets: <name>_fuzz.cpp beside the code they drive, all linked into one
    # program (zyl_fuzz_program)
    file(GLOB _fuzz CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
    if(_fuzz)
      set_property(GLOBAL APPEND PROPERTY ZYL_FUZZ_SOURCES ${_fuzz})
      set_property(GLOBAL APPEND PROPERTY ZYL_FUZZ_LIBRARIES ${Z_NAME} ${Z_TEST_DEPS})
    endif()
  endif()
  if(ZYL_TESTS AND _tests)
    file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
    list(FILTER _helpers EXCLUDE REGEX "/(test_main|fuzz_dispatch)\\.cpp$")
    set(_t ${Z_NAME}_test)
    add_executable(${_t} ${_tests} ${_helpers})
    target_link_libraries(${_t} PRIVATE ${Z_NAME} ${Z_TEST_DEPS} zyl_test_main GTest::gtest GTest::gmock)
    zyl_program(${_t} zyl_test_pch)
    set_target_properties(${_t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${_t} COMMAND ${_t} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${_t} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# The libraries the check build leaves unoptimised: their code runs little in the tests (the
# pod tools and shape buffers, the plug-in host), and unoptimised they compile in a third of
# the time. The scenery editor's tests slice terrain: it stays optimised.
set(ZYL_CHECK_UNOPTIMISED zyl_shape zyl_sdk)

# ZYL_PROGRAM_FLAGS: compile options for the code of the test, benchmark and fuzz programs
# themselves (not the libraries they test). The check build compiles them without
# optimisation: their own code is thin and their optimised instrumented build is costly.
set(ZYL_PROGRAM_FLAGS "" CACHE STRING "Compile options for test, benchmark and fuzz program sources")

# What every test, benchmark and fuzz program is compiled with, so that all of them can share
# a precompiled header: the program flags, and where the program folder and the source tree's
# sample data lie.
function(zyl_program target pch)
  if(ZYL_PROGRAM_FLAGS)
    separate_arguments(_flags UNIX_COMMAND "${ZYL_PROGRAM_FLAGS}")
    target_compile_options(${target} PRIVATE ${_flags})
  endif()
  if(ZYL_FUZZ AND (pch STREQUAL "zyl_test_pch" OR target MATCHES "^zyl_test_(pch|main)$" OR target MATCHES "_test$"))
    # the fuzz targets need coverage of the libraries, not of the tests' own code, which
    # compiles a third faster without it; the libraries' undefined-behaviour checks watch what
    # the tests drive, and the tests' own code keeps the address checks
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link -fno-sanitize=undefined)
  endif()
  target_compile_definitions(${target} PRIVATE ZYL_PROGRAM_DIR="${ZYL_PROGRAM_DIR}"
    ZYL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZYL_SOURCE_DATA="${CMAKE_SOURCE_DIR}/data")
  if(pch AND (ZYL_UNITY OR pch STREQUAL "zyl_test_pch"))
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# The standard headers most sources include, precompiled once for all of them.
set(ZYL_STD_HEADERS <algorithm> <array> <atomic> <cctype> <cerrno> <charconv> <chrono> <climits>
  <cmath> <cstdarg> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem>
  <fstream> <functional> <iterator> <limits> <map> <memory> <mutex> <new> <optional> <set>
  <sstream> <stdexcept> <string> <string_view> <system_error> <utility> <vector>)

# The precompiled headers: built by targets of their own, with the flags of the targets that
# reuse them.
function(zyl_precompiled_headers)
  if(ZYL_UNITY)
    set(_lib_src ${CMAKE_BINARY_DIR}/zyl_library_pch.cpp)
    file(WRITE ${_lib_src} "")
    add_library(zyl_library_pch STATIC ${_lib_src})
    target_precompile_headers(zyl_library_pch PRIVATE ${ZYL_STD_HEADERS})
    # the definitions every library has through the host layer (gcc refuses a header
    # precompiled without them)
    target_link_libraries(zyl_library_pch PRIVATE PkgConfig::SDL2)
    if(CMAKE_BUILD_TYPE STREQUAL "Check")
      add_library(zyl_unoptimised_library_pch STATIC ${_lib_src})
      target_precompile_headers(zyl_unoptimised_library_pch PRIVATE ${ZYL_STD_HEADERS})
      target_link_libraries(zyl_unoptimised_library_pch PRIVATE PkgConfig::SDL2)
      target_compile_options(zyl_unoptimised_library_pch PRIVATE -O0)
    endif()

    set(_prog_src ${CMAKE_BINARY_DIR}/zyl_program_pch.cpp)
    file(WRITE ${_prog_src} "int main() { return 0; }\n")
    add_executable(zyl_program_pch ${_prog_src})
    set_target_properties(zyl_program_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
    target_precompile_headers(zyl_program_pch PRIVATE ${ZYL_STD_HEADERS})
    target_link_libraries(zyl_program_pch PRIVATE PkgConfig::SDL2)
    zyl_program(zyl_program_pch "")
  endif()
  if(ZYL_TESTS)
    set(_pch_src ${CMAKE_BINARY_DIR}/zyl_test_pch.cpp)
    file(WRITE ${_pch_src} "int main() { return 0; }\n")
    add_executable(zyl_test_pch ${_pch_src})
    set_target_properties(zyl_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
    target_link_libraries(zyl_test_pch PRIVATE GTest::gtest GTest::gmock PkgConfig::SDL2)
    target_precompile_headers(zyl_test_pch PRIVATE ${ZYL_STD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    zyl_program(zyl_test_pch "")
  endif()
endfunction()

# Shared by every test program: the test main.
function(zyl_test_support)
  # one main for every test program: it runs the tests in a temporary folder of their own
  add_library(zyl_test_main OBJECT ${CMAKE_SOURCE_DIR}/platform/testing/test_main.cpp)
  target_include_directories(zyl_test_main PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(zyl_test_main PUBLIC GTest::gtest)
  zyl_program(zyl_test_main "")
endfunction()

# Writes SOURCES in batches of SIZE into DIR/PREFIX_<n>.cpp, each source in a namespace of its
# own (their local names may repeat), the headers they include taken in first, outside those
# namespaces, so that a header is read once a batch and never declares into a source's
# namespace. BEFORE and AFTER are put around each source's namespace, with @ID@ its name made an
# identifier. The batch files' paths go to OUT.
function(zyl_namespaced_batches OUT DIR PREFIX SIZE)
  cmake_parse_arguments(B "" "BEFORE;AFTER" "SOURCES" ${ARGN})
  set(_wrappers)
  set(_in_batch 0)
  set(_batch 0)
  set(_includes "")
  set(_bodies "")
  list(LENGTH B_SOURCES _count)
  set(_index 0)
  foreach(f IN LISTS B_SOURCES)
    get_filename_component(_name ${f} NAME_WE)
    get_filename_component(_fdir ${f} DIRECTORY)
    string(MAKE_C_IDENTIFIER ${_name} _id)
    file(STRINGS ${f} _lines REGEX "^#include ")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "^#include \"([^\"]+)\"")
        if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1} AND EXISTS ${_fdir}/${CMAKE_MATCH_1})
          set(_line "#include \"${_fdir}/${CMAKE_MATCH_1}\"")
        endif()
      endif()
      string(APPEND _includes "${_line}\n")
    endforeach()
    string(REPLACE "@ID@" "${_id}" _before "${B_BEFORE}")
    string(REPLACE "@ID@" "${_id}" _after "${B_AFTER}")
    string(APPEND _bodies "${_before}namespace ${PREFIX}_${_id} {\n#include \"${f}\"\n}  // namespace ${PREFIX}_${_id}\n${_after}")
    math(EXPR _in_batch "${_in_batch} + 1")
    math(EXPR _index "${_index} + 1")
    if(_in_batch EQUAL SIZE OR _index EQUAL _count)
      set(_wrapper ${DIR}/${PREFIX}_${_batch}.cpp)
      file(CONFIGURE OUTPUT ${_wrapper} CONTENT "${_includes}\n${_bodies}")
      list(APPEND _wrappers ${_wrapper})
      math(EXPR _batch "${_batch} + 1")
      set(_in_batch 0)
      set(_includes "")
      set(_bodies "")
    endif()
  endforeach()
  set(${OUT} ${_wrappers} PARENT_SCOPE)
endfunction()

# The libFuzzer targets of the libraries share one program, linked once: each target's source
# is compiled with its entry points renamed, and fuzz/<name>_fuzz is a link to the program,
# which runs the target its name says. `<name>_fuzz` builds it. With ZYL_UNITY the sources
# compile in namespaced batches (zyl_namespaced_batches). Called once the folders are all read.
function(zyl_fuzz_program)
  get_property(_sources GLOBAL PROPERTY ZYL_FUZZ_SOURCES)
  get_property(_libraries GLOBAL PROPERTY ZYL_FUZZ_LIBRARIES)
  if(NOT _sources)
    return()
  endif()
  list(REMOVE_DUPLICATES _libraries)
  set(_dir ${CMAKE_BINARY_DIR}/fuzzmain)
  set(_wrappers)
  set(_declarations "")
  set(_rows "")
  set(_names)
  foreach(f IN LISTS _sources)
    get_filename_component(_name ${f} NAME_WE)
    string(MAKE_C_IDENTIFIER ${_name} _id)
    file(STRINGS ${f} _init REGEX "LLVMFuzzerInitialize")
    if(NOT ZYL_UNITY)
      set(_wrapper ${_dir}/${_name}.cpp)
      file(CONFIGURE OUTPUT ${_wrapper} CONTENT
           "#define LLVMFuzzerTestOneInput zylFuzzOne_${_id}\n#define LLVMFuzzerInitialize zylFuzzInit_${_id}\n#include \"${f}\"\n")
      list(APPEND _wrappers ${_wrapper})
    endif()
    list(APPEND _names ${_name})
    string(APPEND _declarations "extern \"C\" int zylFuzzOne_${_id}(const std::uint8_t*, std::size_t);\n")
    if(_init)
      string(APPEND _declarations "extern \"C\" int zylFuzzInit_${_id}(int*, char***);\n")
      string(APPEND _rows "    {\"${_name}\", zylFuzzOne_${_id}, zylFuzzInit_${_id}},\n")
    else()
      string(APPEND _rows "    {\"${_name}\", zylFuzzOne_${_id}, nullptr},\n")
    endif()
  endforeach()
  if(ZYL_UNITY)
    zyl_namespaced_batches(_wrappers ${_dir} zylfuzz 24 SOURCES ${_sources}
      BEFORE "#define LLVMFuzzerTestOneInput zylFuzzOne_@ID@\n#define LLVMFuzzerInitialize zylFuzzInit_@ID@\n"
      AFTER "#undef LLVMFuzzerTestOneInput\n#undef LLVMFuzzerInitialize\n")
  endif()
  file(CONFIGURE OUTPUT ${_dir}/fuzz_targets.cpp CONTENT
"// Generated: the fuzz targets the program runs, by name.
#include <cstddef>
#include <cstdint>

${_declarations}
#include \"platform/testing/fuzz_dispatch.h\"

const FuzzTarget kFuzzTargets[] = {
${_rows}};
const std::size_t kFuzzTargetCount = sizeof(kFuzzTargets) / sizeof(kFuzzTargets[0]);
")
  add_executable(zyl_fuzz ${_wrappers} ${_dir}/fuzz_targets.cpp ${CMAKE_SOURCE_DIR}/platform/testing/fuzz_dispatch.cpp)
  target_include_directories(zyl_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(zyl_fuzz PRIVATE ${_libraries})
  target_link_options(zyl_fuzz PRIVATE -fsanitize=fuzzer)
  zyl_program(zyl_fuzz zyl_program_pch)
  # batched above, not by CMake's unity build
  set_target_properties(zyl_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz UNITY_BUILD OFF)
  foreach(_name IN LISTS _names)
    set(_link ${CMAKE_BINARY_DIR}/fuzz/${_name})
    add_custom_command(OUTPUT ${_link}
      COMMAND ${CMAKE_COMMAND} -E create_symlink zyl_fuzz ${_link}
      DEPENDS zyl_fuzz VERBATIM)
    add_custom_target(${_name} DEPENDS ${_link})
    add_dependencies(fuzz_targets ${_name})
  endforeach()
endfunction()
