# Writes a CTest file with one test per suite of a GoogleTest program.
# In: EXE (the program), NAME (its CTest prefix), OUT (file to write),
# WORKDIR (the tests' working folder).
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} could not list its tests (${result}):\n${listing}${errors}")
endif()

set(script "")
# Remarks may hold characters that CMake lists treat specially; suite names
# never do.
string(REGEX REPLACE "[][;]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line ${lines})
  # Suite lines start in the first column and end with a dot, before any
  # "# TypeParam = ..." remark; test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${NAME}.${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}.${suite}]==] PROPERTIES"
      " WORKING_DIRECTORY [==[${WORKDIR}]==] LABELS [==[${NAME}]==])\n")
  endif()
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${NAME} lists no tests:\n${listing}")
endif()

file(WRITE "${OUT}" "${script}")
