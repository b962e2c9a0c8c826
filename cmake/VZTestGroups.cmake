# Run as a script (cmake -P) after a test program is linked: lists its tests and writes the
# CTest file that registers them in groups, one process per group.
#
# A test program's start pays for more than its tests: the loader binds the driver's libraries
# and most fixtures make a device with its surfaces: about half a CPU-second each time, some
# twenty CPU-minutes over a process for each of the libraries' 2300 tests. The
# tests of one suite share a fixture and run one after another in one process, as they do when
# the program is run by hand; CTest still reports each group's failures by the test's name.
#
# Variables given (-D): TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE, ARGS_FILE.
# ARGS_FILE sets ALONE (a regular expression: the tests it matches keep an entry of their own,
# named as the test) and ENVIRONMENT (the tests' environment).

include(${ARGS_FILE})

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_WORKING_DIR}" TIMEOUT 60
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()
if(listing MATCHES "[][;]")
  message(FATAL_ERROR "A test name of ${TEST_EXECUTABLE} holds a bracket or a semicolon")
endif()

# gtest lists "Suite." then "  Test" lines, each maybe followed by "# GetParam() = ...".
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(members_${suite} "")
  elseif(line MATCHES "^  +(.+)$")
    list(APPEND members_${suite} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
set(names "")
function(add_entry name filter extra)
  string(APPEND script "add_test([=[${name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
         "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${TEST_WORKING_DIR}]=]"
         " ENVIRONMENT [=[${ENVIRONMENT}]=]${extra})\n")
  list(APPEND names "${name}")
  set(script "${script}" PARENT_SCOPE)
  set(names "${names}" PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  set(grouped "")
  foreach(test IN LISTS members_${suite})
    if(NOT ALONE STREQUAL "" AND test MATCHES "${ALONE}")
      # A test alone is skipped as a whole when it says so; a group passes when its tests that ran
      # passed, and its output names any skipped one.
      add_entry("${test}" "${test}" " SKIP_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=]")
    else()
      list(APPEND grouped "${test}")
    endif()
  endforeach()
  list(LENGTH grouped count)
  list(LENGTH members_${suite} all)
  if(count EQUAL 0)
    continue()
  endif()
  if(count EQUAL all)
    set(filter "${suite}.*")
  else()
    list(JOIN grouped ":" filter)
  endif()
  # A group's time limit is the default per test (600 s) given to each of its tests, up to half
  # an hour. Its cost (its size) starts the larger groups first in a run with no timings yet.
  math(EXPR limit "600 * ${count}")
  if(limit GREATER 1800)
    set(limit 1800)
  endif()
  add_entry("${suite}.*" "${filter}" " TIMEOUT ${limit} COST ${count}")
endforeach()

string(APPEND script "set(${TEST_TARGET}_TESTS [=[${names}]=])\n")
file(WRITE "${CTEST_FILE}" "${script}")
