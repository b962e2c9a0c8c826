# Shared build rules for every library of the game.
#
# Floating point must give the same bits on every machine (replays, the shot log and network
# peers compare floats): SSE2 scalar maths, no contraction into FMA, never fast-math.
set(VZ_FP_FLAGS -msse2 -mfpmath=sse -ffp-contract=off -fno-fast-math)
set(VZ_WARN_FLAGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# The build tree whose generated content (textures, archives, skin art) the tests read: this one,
# or, for the sanitized clang build that makes no content, the main build's.
set(VZ_CONTENT_BUILD ${CMAKE_BINARY_DIR} CACHE PATH "Build tree holding the generated content the tests read")
# The libraries whose tests are built, or empty for all: the sanitized build names the ones that
# read outside bytes and the physics, to stay within the test command's time.
set(VZ_TEST_LIBRARIES "" CACHE STRING "Libraries whose unit tests are built (empty: all)")

# Compile cost. Each library's sources are compiled in unity batches (a file-local name must be
# unique within its library; VZ_UNITY off compiles them one by one). The heavy common headers
# can be read from a precompiled header of each target's own (VZ_PCH), which saves a cold build
# about a fifth of its CPU but is off by default: a precompiled header carries the tree's
# absolute path, so the compiler cache can't serve one clone's objects to another, and the test
# command's runs in fresh clones lean on that cache.
option(VZ_UNITY "Compile each library's sources in batches" ON)
set(VZ_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
option(VZ_PCH "Precompile the heavy common headers" OFF)
set(VZ_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <functional> <map> <memory> <set> <string> <string_view> <unordered_map> <utility> <vector>)
# The Windows types and the Direct3D stand-in, read by most of the game's sources.
set(VZ_PCH_PLATFORM ${PROJECT_SOURCE_DIR}/Common/Include/VZTypes.h ${PROJECT_SOURCE_DIR}/platform/VZDirectX.h)

# A cached precompiled header needs these allowances of the compiler cache (the header's build
# time and its defines are part of the header, not of what includes it). They travel with the
# launcher so that a plain `ninja` in the build folder uses them as scripts/setup.sh does.
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache$" AND VZ_PCH)
    set(CMAKE_${lang}_COMPILER_LAUNCHER env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()
if(VZ_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Lets the compiler cache see the precompiled header's use through the preprocessor.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
elseif(VZ_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without a build time stamp in it, a precompiled header can be cached.
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
endif()

# vz_unity(TARGET): compiles TARGET's sources in unity batches. The batches are written here, at
# configure time, into the build tree (unity/<target>/batch_N.cpp), and each includes its sources
# by a path relative to itself: with the build tree at the same place in every clone, the
# batches read the same in all of them, and the compiler cache serves one clone's objects to
# another. Sources marked SKIP_UNITY_BUILD_INCLUSION (set after the library, so the batching
# waits for the end of the folder) are compiled alone.
function(vz_unity target)
  if(VZ_UNITY)
    # A deferred call reads its arguments when it runs: the name goes in as text now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL vz_unity_batches [[${target}]])")
    # In a batch every source but the first is an included file, where GCC takes a class with a
    # member of a file-local type for a header's mistake.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

function(vz_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(alone)
  set(batches)
  set(text "")
  set(count 0)
  set(index 0)
  foreach(source ${sources})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip OR NOT source MATCHES "\\.cpp$")
      list(APPEND alone ${source})
      continue()
    endif()
    file(RELATIVE_PATH relative ${folder} ${source})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL VZ_UNITY_BATCH_SIZE)
      vz_unity_write_batch(${folder} ${index} "${text}" batches)
      math(EXPR index "${index} + 1")
      set(text "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    vz_unity_write_batch(${folder} ${index} "${text}" batches)
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${alone} ${batches})
endfunction()

# Writes a batch only when its text changed, so that a new configure rebuilds nothing.
function(vz_unity_write_batch folder index text out)
  set(batch ${folder}/batch_${index}.cpp)
  file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
  set(${out} ${${out}} ${batch} PARENT_SCOPE)
endfunction()

# vz_precompile(TARGET [TESTS]): TARGET's C++ sources start from the precompiled standard
# library and platform headers (and the test framework for test programs).
function(vz_precompile target)
  if(NOT VZ_PCH)
    return()
  endif()
  set(headers ${VZ_PCH_STD} ${VZ_PCH_PLATFORM})
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  # Every source is C++, so the headers need no language condition.
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# vz_tree_paths(TARGET NAME PATH [NAME PATH...]): TARGET's sources see each NAME as the absolute
# PATH (a path or a generator expression) as a `const char*`. The compile command spells it
# relative to the source root and the run completes it (platform/treepath/VZTreePath.h), so that
# no command holds this clone's folder and another clone's build takes the objects from the
# compiler cache.
function(vz_tree_paths target)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name path)
    target_compile_definitions(${target} PRIVATE
      "${name}=VZR::Platform::TreePath(\"$<PATH:RELATIVE_PATH,${path},${PROJECT_SOURCE_DIR}>\")")
  endwhile()
  target_link_libraries(${target} PRIVATE vz_tree_path)
  target_compile_options(${target} PRIVATE "SHELL:-include platform/treepath/VZTreePath.h")
endfunction()

# vz_test_code(TARGET): a test program's own sources are over half of the build. They are
# compiled with less optimisation and with line tables only for debug information, which takes
# a third off their compile time; the code under test, in the libraries, keeps the build's flags.
# -O1, not -O0: the library code that tests inline from headers (containers, algorithms, maths)
# would run several times slower. In the sanitized build, slow anyway, the test code has no
# optimiser and no fuzzer coverage.
function(vz_test_code target)
  if(VZ_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link -O0 -gline-tables-only)
  else()
    target_compile_options(${target} PRIVATE -O1 -g1)
  endif()
endfunction()

add_library(vz_options INTERFACE)
target_compile_options(vz_options INTERFACE ${VZ_FP_FLAGS} ${VZ_WARN_FLAGS})
target_include_directories(vz_options INTERFACE ${PROJECT_SOURCE_DIR}/Common/Include ${PROJECT_SOURCE_DIR})

# vz_tests_need_content(TARGET): a test program that reads the content the build generates
# (data/) waits for it. The content is configured after the libraries, so the top level adds
# these edges once data/ is in (and not at all in a tree that builds no content).
function(vz_tests_need_content target)
  set_property(GLOBAL APPEND PROPERTY VZ_CONTENT_TESTS ${target})
endfunction()

# vz_discover_tests(TARGET [ALONE regex]): registers the tests of the test program TARGET with
# CTest once it is linked, a group for each suite run in one process (cmake/VZTestGroups.cmake);
# the tests matching ALONE keep an entry of their own. `ctest -R Suite` runs a suite's group.
set(VZ_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VZTestGroups.cmake)
function(vz_discover_tests target)
  cmake_parse_arguments(VZ "" "ALONE" "" ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  file(WRITE ${base}_groups_args.cmake
       "set(ALONE [=[${VZ_ALONE}]=])\nset(ENVIRONMENT [=[VZ_HEADLESS=1]=])\n")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_TARGET=${target} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${base}_groups.cmake
            -D ARGS_FILE=${base}_groups_args.cmake -P ${VZ_TEST_GROUPS_SCRIPT}
    BYPRODUCTS ${base}_groups.cmake
    VERBATIM)
  file(WRITE ${base}_groups_include.cmake "if(EXISTS [=[${base}_groups.cmake]=])
  include([=[${base}_groups.cmake]=])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_groups_include.cmake)
endfunction()

# vz_test_property(TARGET PROPERTY VALUE REGEX): the discovered tests of the test program TARGET
# (registered with vz_discover_tests before this call) whose names match REGEX get the CTest
# PROPERTY with VALUE, once CTest has read their names.
function(vz_test_property target property value regex)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_${property}_${value}.cmake)
  file(WRITE ${script} "foreach(test IN LISTS ${target}_TESTS)
  if(test MATCHES [=[${regex}]=])
    set_tests_properties(\"\${test}\" PROPERTIES ${property} ${value})
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# vz_test_cost(TARGET COST REGEX): the matching tests get the CTest COST, so that a run with no
# timings yet (a fresh clone) starts them first, beside the rest rather than after it. Later runs
# order by the timings CTest keeps in the build tree.
function(vz_test_cost target cost regex)
  vz_test_property(${target} COST ${cost} ${regex})
endfunction()

# vz_test_timeout(TARGET SECONDS REGEX): the matching tests get a time limit of their own, which
# stands over the default the test command gives every test (ctest --timeout). A tree whose
# programs run many times slower (ThreadSanitizer's) multiplies these limits by
# VZ_TEST_TIMEOUT_FACTOR, as its ctest --timeout does the default.
set(VZ_TEST_TIMEOUT_FACTOR 1 CACHE STRING "Multiplies the tests' own time limits (a sanitizer tree's slower runs)")
function(vz_test_timeout target seconds regex)
  math(EXPR scaled "${seconds} * ${VZ_TEST_TIMEOUT_FACTOR}")
  vz_test_property(${target} TIMEOUT ${scaled} ${regex})
endfunction()

# vz_library(NAME [PUBLIC deps...] [PRIVATE deps...] [TEST_SUPPORT files...])
# Sources are every .cpp in the calling folder (and its subfolders, but EXCLUDE_DIRS) except
# tests (*_test.cpp).
# Tests beside the code are built into NAME_tests and registered with CTest. TEST_SUPPORT names
# test files that other test programs use too: they are compiled once, into the library
# NAME_test_support, which NAME_tests links.
function(vz_library name)
  cmake_parse_arguments(VZ "" "" "PUBLIC;PRIVATE;TEST_DEPS;EXCLUDE_DIRS;TEST_SUPPORT" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    list(REMOVE_ITEM srcs ${tests})
  endif()
  # Subfolders that are libraries of their own.
  foreach(dir ${VZ_EXCLUDE_DIRS})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
    list(FILTER tests EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT srcs)
    # A folder whose code has not arrived yet: headers only.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vz_options ${VZ_PUBLIC})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  # A library is built for what links it: the sanitized build, which runs the tests of a few
  # libraries and the fuzz targets, compiles none of the others.
  set_property(TARGET ${name} PROPERTY EXCLUDE_FROM_ALL ON)
  vz_unity(${name})
  vz_precompile(${name})
  set_property(GLOBAL APPEND PROPERTY VZ_ALL_LIBRARIES ${name})
  target_link_libraries(${name} PUBLIC vz_options ${VZ_PUBLIC} PRIVATE ${VZ_PRIVATE})
  if(VZ_TESTS AND VZ_TEST_SUPPORT)
    list(TRANSFORM VZ_TEST_SUPPORT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM tests ${VZ_TEST_SUPPORT})
    add_library(${name}_test_support STATIC EXCLUDE_FROM_ALL ${VZ_TEST_SUPPORT})
    target_link_libraries(${name}_test_support PUBLIC ${name} ${VZ_TEST_DEPS})
    list(APPEND VZ_TEST_DEPS ${name}_test_support)
  endif()
  if(VZ_TESTS AND tests AND (NOT VZ_TEST_LIBRARIES OR name IN_LIST VZ_TEST_LIBRARIES))
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${VZ_TEST_DEPS} GTest::gtest vz_test_main)
    vz_precompile(${name}_tests TESTS)
    # Fixtures and shipped data are found from the source root, never from __FILE__ (a
    # compiler cache may hand the compiler relative paths).
    # Frames saved for eyes go to one folder of the build tree (platform/VZTestFolders.h).
    vz_tree_paths(${name}_tests VZ_SOURCE_ROOT ${PROJECT_SOURCE_DIR} VZ_FRAMES_DIR ${PROJECT_BINARY_DIR}/frames)
    vz_test_code(${name}_tests)
    vz_discover_tests(${name}_tests)
  endif()
endfunction()
