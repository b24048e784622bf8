# quintaro_module(NAME [DEPS lib...] [SYSTEM_DEPS lib...])
# One library per folder from the .cpp files in it; headers are included as "platform/x/y.h"
# or "game/x.h" from src/.
function(quintaro_module name)
  cmake_parse_arguments(M "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_link_libraries(${name} PUBLIC ${M_SYSTEM_DEPS})
endfunction()

# quintaro_test(NAME [GL] SOURCES... LIBS lib...) — one GoogleTest binary, registered with CTest.
# GL marks binaries that open a GL context: under the sanitizers their leak check is off, because
# the software driver is unloaded before exit and its allocations can no longer be attributed.
function(quintaro_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE QUINTARO_ASSET_DIR="${QUINTARO_ASSET_DIR}"
                             QUINTARO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  include(GoogleTest)
  set(properties "")
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  if(T_GL AND QUINTARO_SANITIZE)
    list(APPEND properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
