# One static library per source folder; every *_test.cpp beside the code goes into
# that folder's test executable, which CTest runs.

# Most of a file's compile time goes to the headers it includes and to the code they
# instantiate, again in every file. So the files of a folder are compiled a few at a time
# in one translation unit, and GoogleTest and the standard headers are precompiled once
# for all test executables (zem_test_program). The files of a folder keep the names in
# their anonymous namespaces apart from those of their neighbours; a folder whose files
# share such names is compiled FILE_BY_FILE.
option(VORIREVA_UNITY "Compile the files of a folder in batches" ON)
set(VORIREVA_BATCH_SIZE 6 CACHE STRING "Library files compiled together in one batch")
set(VORIREVA_TEST_BATCH_SIZE 8 CACHE STRING "Test files compiled together in one batch")

# With clang the standard headers are precompiled once for the libraries and the
# benchmarks as well (zem_shared_std_headers), by a target with their flags. g++ at -O2
# warns inside the standard headers when they come from a precompiled one.
set(VORIREVA_STD_HEADERS OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(VORIREVA_STD_HEADERS ON)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zem_std_headers.cpp CONTENT "")
  add_library(zem_std_headers OBJECT ${CMAKE_BINARY_DIR}/zem_std_headers.cpp)
  target_precompile_headers(zem_std_headers PRIVATE ${PROJECT_SOURCE_DIR}/cmake/std_headers.h)
endif()
function(zem_shared_std_headers target)
  if(VORIREVA_STD_HEADERS)
    target_precompile_headers(${target} REUSE_FROM zem_std_headers)
    # A precompiled header that does not fit is dropped in silence otherwise.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# The target that owns the tests' precompiled header; it has to be compiled with the
# flags of the tests, which is why it links GoogleTest as they do.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zem_test_headers.cpp CONTENT "")
add_library(zem_test_headers OBJECT ${CMAKE_BINARY_DIR}/zem_test_headers.cpp)
target_link_libraries(zem_test_headers PRIVATE GTest::gtest)
# SDL's flags define _REENTRANT, which the C library's headers look at: every test is
# compiled with it, so that the one header fits the tests of the window too.
target_compile_definitions(zem_test_headers PRIVATE _REENTRANT)
target_precompile_headers(zem_test_headers PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_headers.h)
# The test code itself is compiled unoptimised, in a third of the time -O2 takes; the code
# it tests keeps the build's optimisation. The header above has to be compiled alike.
set(VORIREVA_TEST_OPTIMISATION -O0 CACHE STRING "The optimisation of the test files")
target_compile_options(zem_test_headers PRIVATE ${VORIREVA_TEST_OPTIMISATION})

# zem_test_program(TARGET): a test executable's share of the above.
function(zem_test_program target)
  target_precompile_headers(${target} REUSE_FROM zem_test_headers)
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  # A precompiled header that does not fit is dropped in silence otherwise.
  target_compile_options(${target} PRIVATE -Winvalid-pch ${VORIREVA_TEST_OPTIMISATION})
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${VORIREVA_UNITY} UNITY_BUILD_BATCH_SIZE ${VORIREVA_TEST_BATCH_SIZE})
endfunction()

function(zem_library name)
  cmake_parse_arguments(ARG "FILE_BY_FILE" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    zem_shared_std_headers(${name})
    if(NOT ARG_FILE_BY_FILE)
      set_target_properties(${name} PROPERTIES
        UNITY_BUILD ${VORIREVA_UNITY} UNITY_BUILD_BATCH_SIZE ${VORIREVA_BATCH_SIZE})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} zem_testing GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE
      VORIREVA_BUILD_DIR="${CMAKE_BINARY_DIR}" VORIREVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    zem_test_program(${name}_tests)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "VORIREVA_BUILD_DIR=${CMAKE_BINARY_DIR};VORIREVA_ALIAS_STORE=${CMAKE_BINARY_DIR}/test-aliases.db")
  endif()
endfunction()
