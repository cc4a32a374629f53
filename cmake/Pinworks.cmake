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

# pinworks_tests(target SOURCES ...): builds <target>_tests, labelled <target>.
function(pinworks_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(exe ${target}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${target} ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_link_options(${exe} PRIVATE -Wl,--no-as-needed)
  target_compile_definitions(${exe} PRIVATE PINWORKS_ASSET_DIR="${PINWORKS_ASSET_DIR}"
    PINWORKS_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  pinworks_flags(${exe})
  add_test(NAME ${exe} COMMAND ${exe})
  set_tests_properties(${exe} PROPERTIES LABELS ${target}
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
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
