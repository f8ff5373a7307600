# rfv_add_test(NAME name SOURCES ... LIBS ... [EACH_CASE]): one GoogleTest
# executable, one ctest entry; with EACH_CASE one entry a test case, so that
# cases which wait on real time-outs run side by side.
find_package(GTest REQUIRED)

# The test programs share one precompiled header of the test framework, and
# those on the window's code another one with the Qt widgets as well: most of
# a test file's compile time is spent reading these headers.
set(RFV_TEST_PCH_HEADERS
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <vector>)

function(rfv_test_pch_target name)
  if(TARGET ${name})
    return()
  endif()
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_stub.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  if(ARGN)
    target_precompile_headers(${name} PRIVATE ${RFV_TEST_PCH_HEADERS} <QtWidgets> <QTest>)
  else()
    target_precompile_headers(${name} PRIVATE ${RFV_TEST_PCH_HEADERS})
  endif()
endfunction()

include(GoogleTest)
function(rfv_add_test)
  cmake_parse_arguments(T "EACH_CASE" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A header is shared only between programs built with the same flags.
  if("rfv_desktop" IN_LIST T_LIBS)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
    rfv_test_pch_target(rfv_qt_test_pch rfv_desktop Qt6::Test)
    target_precompile_headers(${T_NAME} REUSE_FROM rfv_qt_test_pch)
  elseif(NOT T_LIBS MATCHES "Qt6::|rfv_update_dialog")
    rfv_test_pch_target(rfv_test_pch)
    target_precompile_headers(${T_NAME} REUSE_FROM rfv_test_pch)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_EACH_CASE)
    gtest_discover_tests(${T_NAME} TEST_PREFIX "${T_NAME}." DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT 300 ENVIRONMENT "${T_ENVIRONMENT}")
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
    if(T_ENVIRONMENT)
      set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
  endif()
endfunction()
