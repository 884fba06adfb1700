# Run by CTest before it runs the tests (each test program's include file,
# written by tesaluma_test in tests/CMakeLists.txt, sets the variables below
# and includes this file): lists the program's tests and makes one CTest test
# per test suite, <program>:<suite> (a suite name may recur in another
# program), which runs the whole suite in one process with
# --gtest_filter=<suite>.*. A process of a sanitized test program costs about
# a second before its first test and at its exit (loading, the sanitizers'
# start-up, the leak check over every global), so one per suite instead of one
# per test saves most of that.
#
# The suites named in SUITES_ONE_BY_ONE run each of their tests in a process
# of its own, <program>:<suite>.<test>: each of those tests runs for minutes,
# and side by side they finish sooner. CTest starts the costliest tests first
# while it has no times of its own (a fresh build folder): those tests, then
# the suites by their number of tests.
#
#   TEST_PROGRAM      the test program
#   TEST_WORKING_DIR  the folder the tests run in
#   TESTS_FILE        the CTest file written here, again whenever the program,
#                     this file or the one that includes it is newer
#   SUITES_ONE_BY_ONE the suites whose tests run one process each
#   CMAKE_COMMAND     cmake, to set the environment of the listing
get_filename_component(program "${TEST_PROGRAM}" NAME)
if(NOT EXISTS "${TEST_PROGRAM}")
  add_test(${program}_NOT_BUILT ${program}_NOT_BUILT)
  return()
endif()

if(NOT EXISTS "${TESTS_FILE}" OR NOT "${TESTS_FILE}" IS_NEWER_THAN "${TEST_PROGRAM}"
   OR NOT "${TESTS_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT "${TESTS_FILE}" IS_NEWER_THAN "${CMAKE_PARENT_LIST_FILE}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${TEST_PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${TEST_WORKING_DIR}" TIMEOUT 120
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
  endif()
  # Lines of the listing: "Suite." (then perhaps "  # TypeParam = ..."),
  # then "  Test" (then perhaps "  # GetParam() = ..."), one a line. The
  # comments may hold anything: only the first word of a line is kept.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "[" "(" listing "${listing}")
  string(REPLACE "]" ")" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  set(suite "")
  set(enabled 0)
  macro(add_suite)
    list(FIND SUITES_ONE_BY_ONE "${suite}" one_by_one)
    if(NOT suite STREQUAL "" AND enabled GREATER 0 AND one_by_one EQUAL -1)
      string(APPEND script "add_test([==[${program}:${suite}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                           "set_tests_properties([==[${program}:${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
                           " ENVIRONMENT QT_QPA_PLATFORM=offscreen COST ${enabled})\n")
    endif()
  endmacro()
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.")
      add_suite()
      set(suite "${CMAKE_MATCH_1}")
      set(enabled 0)
    elseif(line MATCHES "^  ([^ #]+)")
      set(test "${CMAKE_MATCH_1}")
      # gtest runs a disabled test only when asked to.
      if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
        continue()
      endif()
      math(EXPR enabled "${enabled} + 1")
      list(FIND SUITES_ONE_BY_ONE "${suite}" one_by_one)
      if(NOT one_by_one EQUAL -1)
        string(APPEND script "add_test([==[${program}:${suite}.${test}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
                             "set_tests_properties([==[${program}:${suite}.${test}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
                             " ENVIRONMENT QT_QPA_PLATFORM=offscreen COST 1000)\n")
      endif()
    endif()
  endforeach()
  add_suite()
  foreach(one IN LISTS SUITES_ONE_BY_ONE)
    string(FIND "${script}" "add_test([==[${program}:${one}." at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${TEST_PROGRAM} has no suite ${one} (named in tests/CMakeLists.txt)")
    endif()
  endforeach()
  file(WRITE "${TESTS_FILE}" "${script}")
endif()
include("${TESTS_FILE}")
