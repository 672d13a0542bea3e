# One static library per top-level folder, built from every source below it, and one
# test program per folder from the *_test.cpp files beside the code.
#
#   zyl_folder(NAME <lib> [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# Folders may depend on each other in both directions (the fatal-error routine sits
# above the containers that call it); CMake resolves such cycles among static libraries.
function(zyl_folder)
  cmake_parse_arguments(Z "" "NAME" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(_src)
  set(_tests)
  foreach(f IN LISTS _all)
    if(f MATCHES "_test\\.cpp$")
      list(APPEND _tests ${f})
    elseif(f MATCHES "_fuzz\\.cpp$" OR f MATCHES "/testing/")
      # fuzz targets and test helpers are built elsewhere
    elseif(f MATCHES "/main\\.cpp$")
      # program entry files belong to their program target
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
  set_target_properties(${Z_NAME} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  if(ZYL_FUZZ)
    # libFuzzer targets: <name>_fuzz.cpp beside the code they drive
    file(GLOB_RECURSE _fuzz CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
    foreach(f IN LISTS _fuzz)
      get_filename_component(_fname ${f} NAME_WE)
      add_executable(${_fname} ${f})
      target_link_libraries(${_fname} PRIVATE ${Z_NAME})
      target_link_options(${_fname} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${_fname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
      add_dependencies(fuzz_targets ${_fname})
    endforeach()
  endif()
  if(ZYL_TESTS AND _tests)
    file(GLOB_RECURSE _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
    list(FILTER _helpers EXCLUDE REGEX "/test_main\\.cpp$")
    # One main for every test program: it runs the tests in a temporary folder of their own.
    if(NOT TARGET zyl_test_main)
      add_library(zyl_test_main OBJECT ${CMAKE_SOURCE_DIR}/platform/testing/test_main.cpp)
      target_include_directories(zyl_test_main PRIVATE ${CMAKE_SOURCE_DIR})
      target_link_libraries(zyl_test_main PUBLIC GTest::gtest)
    endif()
    set(_t ${Z_NAME}_test)
    add_executable(${_t} ${_tests} ${_helpers})
    target_link_libraries(${_t} PRIVATE ${Z_NAME} ${Z_TEST_DEPS} GTest::gtest GTest::gmock zyl_test_main)
    target_compile_definitions(${_t} PRIVATE ZYL_PROGRAM_DIR="${ZYL_PROGRAM_DIR}")
    set_target_properties(${_t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${_t} COMMAND ${_t} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${_t} PROPERTIES TIMEOUT 300)
  endif()
endfunction()
