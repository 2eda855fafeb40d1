# Helpers that keep the per-folder CMake files short: every .cpp below a folder
# belongs to that folder's target, so adding a file needs no CMake change.

# game_library(NAME DIRS [DEPS ...]): static library from every .cpp below the folders of DIRS
# (one folder, or a ;-list of folders that make one target).
function(game_library name dirs)
  set(patterns)
  foreach(dir IN LISTS dirs)
    list(APPEND patterns ${dir}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# game_test(NAME DIR [DEPS ...]): one GoogleTest program from every .cpp below DIR.
function(game_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GAME_TEST_DATA=${PROJECT_BINARY_DIR}/demo"
               ENVIRONMENT_MODIFICATION "GAME_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}")
endfunction()
