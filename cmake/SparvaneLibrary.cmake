# sparvane_library(name DEPENDS ...): one static library from the .cpp files of a source folder.
function(sparvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    # A folder whose code has not landed yet: nothing to compile, only its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# sparvane_test(name LABEL label [ONE_AT_A_TIME] [ENVIRONMENT ...] [LAUNCHER command ...] SOURCES ...
# DEPENDS ...): a GoogleTest program whose tests CTest runs with the given label. A launcher runs
# the program, for its test discovery and for each test, as its first argument; each such test
# has an X server of its own, so they run side by side as the others do. ONE_AT_A_TIME: the
# program's tests run one after the other, beside the other programs' tests, for tests that each
# take much of the machine's memory.
function(sparvane_test name)
  cmake_parse_arguments(ARG "ONE_AT_A_TIME" "LABEL" "SOURCES;DEPENDS;ENVIRONMENT;LAUNCHER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_LAUNCHER)
    # gtest_discover_tests runs the program through the target's emulator.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${ARG_LAUNCHER})
  endif()
  set(environment "")
  if(ARG_ENVIRONMENT)
    set(environment ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  set(serial "")
  if(ARG_ONE_AT_A_TIME)
    set(serial RESOURCE_LOCK ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABEL}" ${environment} ${serial})
endfunction()
