# Shared build rules: warnings, sanitizers, one shared library per folder.

set(PINWORKS_WARNINGS -Wall -Wextra -Werror)
set(PINWORKS_SAN_FLAGS)
if(PINWORKS_SANITIZE)
  set(PINWORKS_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

# Where the game's data lives when run from the source tree.
set(PINWORKS_ASSET_DIR "${CMAKE_SOURCE_DIR}/assets")

function(pinworks_flags target)
  target_compile_options(${target} PRIVATE ${PINWORKS_WARNINGS} ${PINWORKS_SAN_FLAGS})
  target_link_options(${target} PRIVATE ${PINWORKS_SAN_FLAGS})
endfunction()

# pinworks_library(name SOURCES ... DEPS ...)
# Shared libraries so that every component's registration runs at load time,
# and --no-undefined so that a missing dependency is a link error.
function(pinworks_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  target_compile_definitions(${name} PRIVATE PINWORKS_ASSET_DIR="${PINWORKS_ASSET_DIR}")
  pinworks_flags(${name})
endfunction()

# pinworks_executable(name SOURCES ... DEPS ...): a program of ours, linked so that
# every library it names loads (their component registrations run at start-up).
function(pinworks_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -Wl,--no-as-needed)
  pinworks_flags(${name})
endfunction()

# pinworks_subdirs(folder ... [PLANNED folder ...]): adds the folders of the current
# source folder, in order. A missing folder fails the configure unless it is named in
# PINWORKS_SKIP, or after PLANNED (still being written on another branch: added once
# it is there). A folder named in PINWORKS_SKIP is left out.
function(pinworks_subdirs)
  cmake_parse_arguments(ARG "" "" "PLANNED" ${ARGN})
  foreach(sub ${ARG_UNPARSED_ARGUMENTS})
    if(sub IN_LIST PINWORKS_SKIP)
      continue()
    endif()
    file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    elseif(sub IN_LIST ARG_PLANNED)
      message(STATUS "${where} is not there yet: left out")
    else()
      message(FATAL_ERROR "${where}/CMakeLists.txt is missing; to build without it, name '${sub}' in PINWORKS_SKIP")
    endif()
  endforeach()
endfunction()

# pinworks_tests(target SOURCES ...): builds <target>_tests, labelled <target>.
function(pinworks_tests target)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS" ${ARGN})
  set(exe ${target}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${target} ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_link_options(${exe} PRIVATE -Wl,--no-as-needed)
  target_compile_definitions(${exe} PRIVATE PINWORKS_ASSET_DIR="${PINWORKS_ASSET_DIR}"
    PINWORKS_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  pinworks_flags(${exe})
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  if(ARG_SHARDS)
    # A long executable runs as several CTest entries (gtest shards), side by side.
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${exe}_${i} COMMAND ${exe})
      set_tests_properties(${exe}_${i} PROPERTIES LABELS ${target}
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES LABELS ${target} ENVIRONMENT "${env}")
  endif()
endfunction()

# pinworks_bench(area SOURCES ... DEPS ...): builds bench_<area>.
function(pinworks_bench area)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${area} ${ARG_SOURCES})
  target_link_libraries(bench_${area} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_link_options(bench_${area} PRIVATE -Wl,--no-as-needed)
  target_compile_definitions(bench_${area} PRIVATE PINWORKS_ASSET_DIR="${PINWORKS_ASSET_DIR}")
  pinworks_flags(bench_${area})
endfunction()
