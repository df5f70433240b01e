# Shared build settings and the helpers every subsystem uses.

add_library(ringshot_options INTERFACE)
target_compile_options(ringshot_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(RINGSHOT_WERROR)
  target_compile_options(ringshot_options INTERFACE -Werror)
endif()
# GCC 12 at -O3 reports -Wrestrict inside libstdc++'s std::string for `"literal" + std::string` (GCC bug
# 105651, mended in GCC 13): nothing in our code can avoid it, so that one check is off for GCC 12 only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ringshot_options INTERFACE -Wno-restrict)
endif()
if(RINGSHOT_SANITIZE)
  target_compile_options(ringshot_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ringshot_options INTERFACE -fsanitize=address,undefined)
endif()
if(RINGSHOT_FUZZ)
  target_compile_options(ringshot_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(ringshot_options INTERFACE -fsanitize=address,undefined)
endif()

# ringshot_library(NAME SOURCES ... [DEPS ...]): a static library rooted at src/.
function(ringshot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ringshot_options ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY RINGSHOT_LIBRARIES ${name})
  ringshot_checked_target(${name})
endfunction()

# ringshot_checked_target(NAME): the include check (tools/checks/includes.py) knows the target's sources
# and links. Every library and executable built from src/ is one.
function(ringshot_checked_target name)
  set_property(GLOBAL APPEND PROPERTY RINGSHOT_CHECKED_TARGETS ${name})
endfunction()

# Writes ringshot_libraries.json into the build tree: for each checked target its folder, sources and
# linked targets, as the generator sees them. Called once, after every target is defined.
function(ringshot_describe_targets)
  get_property(targets GLOBAL PROPERTY RINGSHOT_CHECKED_TARGETS)
  set(entries "")
  foreach(target ${targets})
    get_target_property(dir ${target} SOURCE_DIR)
    set(sources "$<JOIN:$<TARGET_PROPERTY:${target},SOURCES>,\", \">")
    set(links "$<JOIN:$<TARGET_PROPERTY:${target},LINK_LIBRARIES>,\", \">")
    list(APPEND entries "  {\"name\": \"${target}\", \"dir\": \"${dir}\", \"sources\": [\"${sources}\"], \"links\": [\"${links}\"]}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/ringshot_libraries.json CONTENT "[\n${body}\n]\n")
endfunction()

# ringshot_test(NAME SOURCES ... [DEPS ...] [TIMEOUT s] [LABELS ...]): one GoogleTest executable, one CTest entry.
find_package(GTest QUIET)
function(ringshot_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ringshot_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET ringshot_test_support)
    target_link_libraries(${name} PRIVATE ringshot_test_support)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()

# ringshot_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark executable; built, run only on demand.
function(ringshot_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ringshot_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every listed subfolder that exists, so subsystems can land one at a time.
macro(ringshot_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
