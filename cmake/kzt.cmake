# One library target per source folder. Sources are picked up by glob so that
# a new unit needs no edit here; CONFIGURE_DEPENDS re-globs on each build.
# RECURSE takes in the folder's topic sub-folders too.
function(kzt_library name)
  cmake_parse_arguments(ARG "RECURSE" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(glob GLOB)
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(${glob} headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    kzt_library_optimisation(${name})
    kzt_precompiled_headers(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# A checked debug build compiles the game's own code at its own level
# (KZT_SANITIZE_OPTIMIZE_LIBRARIES), given after the build's level so that it
# wins; the test units keep the build's.
function(kzt_library_optimisation target)
  if(KZT_SANITIZE AND KZT_SANITIZE_OPTIMIZE_LIBRARIES)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:${KZT_SANITIZE_OPTIMIZE_LIBRARIES}>)
  endif()
endfunction()

# One GoogleTest program per test folder (sub-folders included), registered
# with CTest as one test: a sanitizer build spends far longer starting a
# process than running most tests, so the programs run whole, side by side.
# A long program is registered as SHARDS tests instead, each running its
# share of the program's tests (GoogleTest's own sharding), so that CTest
# runs the shares side by side. COST, the seconds an entry roughly takes,
# lets CTest start the long entries first on a clone that has no timings yet.
# TIMEOUT, in seconds, a few times what an entry takes on a loaded machine,
# ends a hung entry in minutes (KZT_TEST_TIMEOUT when not given).
function(kzt_test name)
  cmake_parse_arguments(ARG "" "DIR;SHARDS;COST;TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${KZT_TEST_TIMEOUT})
  endif()
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${ARG_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock kzt_test_main)
  # Linked position-dependent: a sanitizer build's test program carries up to
  # two million relative relocations (its globals' records), which a
  # position-independent one resolves anew in every process, and a program
  # runs as many processes as it has entries.
  target_link_options(${name} PRIVATE -no-pie)
  kzt_precompiled_headers(${name} TEST)
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST} TIMEOUT ${ARG_TIMEOUT})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}.${shard} PROPERTIES COST ${ARG_COST} TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# Precompiled headers. Every target from the foundation library up compiles
# with the same flags, so two targets build the heavy headers once (one for
# the libraries and programs, one with GoogleTest for the tests) and the rest
# reuse them. A target whose flags differ (most of the platform layer) would
# be refused the shared header, so it builds without one.
option(KZT_PCH "Precompile the heavy system headers" ON)
set(KZT_PCH_HEADERS
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional>
  <string> <string_view> <utility> <vector>
  <QImage> <QPainter> <QString> <QWidget>)

# Every link item a list of targets reaches through our own targets.
function(_kzt_link_closure out)
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        list(APPEND queue ${aliased})
        continue()
      endif()
      get_target_property(imported ${item} IMPORTED)
      get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
      if(NOT imported AND deps)
        list(APPEND queue ${deps})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# A target that only builds a precompiled header for others to reuse.
function(_kzt_pch_hub hub)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  if(TARGET ${hub})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/kzt_pch/${hub}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Only builds the precompiled header.\n")
  add_library(${hub} OBJECT ${source})
  set_target_properties(${hub} PROPERTIES AUTOMOC OFF)
  # The game's header is built at the level of the code that uses it.
  if(NOT hub STREQUAL kzt_pch_test)
    kzt_library_optimisation(${hub})
  endif()
  target_link_libraries(${hub} PRIVATE ${KZT_PCH_FLAGS_FROM} ${ARG_DEPS})
  target_precompile_headers(${hub} PRIVATE ${KZT_PCH_HEADERS} ${ARG_HEADERS})
endfunction()

# Gives a target the shared precompiled header when its flags are those of
# the foundation library (it links every package in KZT_PCH_FLAGS_FROM).
function(kzt_precompiled_headers target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(NOT KZT_PCH)
    return()
  endif()
  get_target_property(deps ${target} LINK_LIBRARIES)
  _kzt_link_closure(reached ${deps})
  foreach(package ${KZT_PCH_FLAGS_FROM})
    if(NOT package IN_LIST reached)
      return()
    endif()
  endforeach()
  if(ARG_TEST)
    _kzt_pch_hub(kzt_pch_test HEADERS <gtest/gtest.h> DEPS GTest::gtest)
    target_precompile_headers(${target} REUSE_FROM kzt_pch_test)
  else()
    _kzt_pch_hub(kzt_pch)
    kzt_library_optimisation(${target})
    target_precompile_headers(${target} REUSE_FROM kzt_pch)
  endif()
endfunction()
