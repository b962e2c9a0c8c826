# vzpack end to end: an archive written by an independent writer (make_test_archive.py) is
# listed and extracted; a folder is packed and comes back unchanged; damaged archives give
# an error and exit code 1, never a crash, and nothing lands outside the target folder.
#   cmake -DVZPACK=... -DTESTDATA=... -DWORK=... -P vzpack_cli_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run expected_code)
  execute_process(COMMAND "${VZPACK}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT "${code}" STREQUAL "${expected_code}")
    message(FATAL_ERROR "vzpack ${ARGN}: exit '${code}', expected ${expected_code}\n${out}${err}")
  endif()
  if(expected_code EQUAL 1 AND NOT err MATCHES "^vzpack: ")
    message(FATAL_ERROR "vzpack ${ARGN}: no error message\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Every file under expected is in folder with the same bytes, and folder holds nothing else.
function(compare_tree expected folder)
  file(GLOB_RECURSE want RELATIVE "${expected}" "${expected}/*")
  file(GLOB_RECURSE got RELATIVE "${folder}" "${folder}/*")
  list(SORT want)
  list(SORT got)
  if(NOT want STREQUAL got)
    message(FATAL_ERROR "${folder} holds '${got}', expected '${want}'")
  endif()
  foreach(name IN LISTS want)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}/${name}" "${folder}/${name}"
                    RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "${folder}/${name} differs from ${expected}/${name}")
    endif()
  endforeach()
endfunction()

# The independent archive.
run(0 list "${TESTDATA}/independent.qxv")
file(READ "${TESTDATA}/independent.list" listing)
if(NOT out STREQUAL listing)
  message(FATAL_ERROR "list printed\n${out}\nexpected\n${listing}")
endif()
run(0 extract "${TESTDATA}/independent.qxv" "${WORK}/independent")
compare_tree("${TESTDATA}/expected" "${WORK}/independent")

# Round trip through the game's own writer.
run(0 create "${WORK}/packed.qxv" "${TESTDATA}/expected")
run(0 list "${WORK}/packed.qxv")
if(NOT out MATCHES "^README.TXT\t0\t33\nSOUNDS\\\\MISC\\\\EMPTY.WAV\t33\t0\nTEXTURES\\\\GRASS.TGA\t33\t64\nUI\\\\KITPARTS.PNG\t97\t300\n$")
  message(FATAL_ERROR "list of the packed folder printed\n${out}")
endif()
run(0 extract "${WORK}/packed.qxv" "${WORK}/roundtrip")
compare_tree("${TESTDATA}/expected" "${WORK}/roundtrip")

# Damaged and hostile archives.
run(1 list "${WORK}/missing.qxv")
run(1 list "${TESTDATA}/bad_magic.qxv")
run(1 extract "${TESTDATA}/bad_magic.qxv" "${WORK}/bad")
run(1 list "${TESTDATA}/short_directory.qxv")
run(1 list "${TESTDATA}/outside.qxv")
run(1 extract "${TESTDATA}/outside.qxv" "${WORK}/outside")
if(NOT EXISTS "${WORK}/outside/INSIDE.TXT" OR EXISTS "${WORK}/outside/OUTSIDE.TXT")
  message(FATAL_ERROR "outside.qxv: only the member inside the archive may be extracted")
endif()
run(1 extract "${TESTDATA}/escape.qxv" "${WORK}/escape/into")
if(EXISTS "${WORK}/escape/ESCAPED.TXT")
  message(FATAL_ERROR "escape.qxv wrote outside the target folder")
endif()

# Nothing to pack, and bad usage.
file(MAKE_DIRECTORY "${WORK}/empty")
run(1 create "${WORK}/empty.qxv" "${WORK}/empty")
if(EXISTS "${WORK}/empty.qxv")
  message(FATAL_ERROR "an empty folder produced an archive")
endif()
run(2 frobnicate)

# Names that would forge listing lines or reach the terminal as codes are escaped; members
# whose paths differ only in case are not written over each other.
string(ASCII 9 tab)
string(ASCII 27 escape)
file(WRITE "${WORK}/hostile/a${tab}b${escape}[31m.txt" "3")
file(WRITE "${WORK}/hostile/x.txt" "one")
file(WRITE "${WORK}/hostile/X.TXT" "two")
run(0 create "${WORK}/hostile.qxv" "${WORK}/hostile")
run(0 list "${WORK}/hostile.qxv")
if(NOT out MATCHES "A\\\\tB\\\\x1B\\[31M\\.TXT\t" OR out MATCHES "${escape}")
  message(FATAL_ERROR "list of hostile names printed\n${out}")
endif()
execute_process(COMMAND "${VZPACK}" extract "${WORK}/hostile.qxv" "${WORK}/hostile_out"
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "stored twice|differs only in case")
  message(FATAL_ERROR "extract of clashing members: exit ${code}\n${err}")
endif()
file(READ "${WORK}/hostile_out/X.TXT" first)
if(NOT first STREQUAL "two")  # X.TXT sorts first, so it is the member kept
  message(FATAL_ERROR "the first member was not kept: '${first}'")
endif()
