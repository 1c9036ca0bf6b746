# Build settings shared by every target of the project: warnings, sanitizers, ccache and the
# lists of headers that the precompiled headers hold.

option(AUMIRA_WERROR "Treat compiler warnings as errors (CI turns this on)" OFF)
option(AUMIRA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(AUMIRA_SHARED_LAYERS
  "Build the models, data and UI libraries as shared libraries (the sanitized suite does)" OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(AUMIRA_BENCHMARKS_DEFAULT ON)
else()
  set(AUMIRA_BENCHMARKS_DEFAULT OFF)
endif()
option(AUMIRA_BUILD_BENCHMARKS "Build the benchmarks (on by default in Release builds)"
  ${AUMIRA_BENCHMARKS_DEFAULT})
# scripts/run-tests builds the suites and the fuzz targets in its sanitized pass alone when it
# makes one.
option(AUMIRA_BUILD_SUITES "Build the test suites (the checks of the sources are always there)" ON)
option(AUMIRA_BUILD_FUZZERS "Build the fuzz targets (ctest runs each for a few seconds)" ON)
option(AUMIRA_PCH "Use precompiled headers" ON)
option(AUMIRA_LEAN_MOC "Run moc without the include search paths (see moc_without_search_paths.sh.in)"
  ON)

# ccache keys on the compiler's input; precompiled headers need these relaxations to be cached.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CCACHE_PROGRAM})
endif()

# Our own code only: Qt, QCoro, nlohmann-json and cpp-httplib come through imported targets,
# whose include folders are system folders, so their headers are not held to these rules.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wold-style-cast -Wsuggest-override
  -Wnon-virtual-dtor)
# g++ 12 takes a designated initializer that leaves out members with defaults ({ .text = ... } for
# a struct of optional changes) for a forgotten initializer.
add_compile_options(-Wno-missing-field-initializers)
if(AUMIRA_WERROR)
  add_compile_options(-Werror)
endif()

# Unity builds (CMAKE_UNITY_BUILD, on in CI) compile several sources as one: the compiler then
# takes every source after the first for a header and warns about their file-local types.
if(CMAKE_UNITY_BUILD)
  add_compile_options(-Wno-subobject-linkage)
endif()

# The code that runs until the login window has settled (the functions named in
# cmake/start_up_order.txt, which scripts/start-up-order writes, for an optimised build and
# a debug one) is laid out in one block, so that a start maps a few hundred kilobytes of the program
# rather than most of it. That takes a section per function and a linker that orders sections by
# symbol (lld); without lld the order is the compiler's and nothing else changes. The static
# initialisers, which all run at load and whose names depend on how the sources are batched (unity
# builds or not), are kept together by their section's name instead, as is the cold code the
# compiler splits off. Only the builds that ship gain from it, so it is on by default in Release and
# RelWithDebInfo builds alone. Sanitized builds keep the compiler's layout: their memory is not the program's. The test
# start_up_order_matches (in release builds) says how many of the list's names the build holds.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  set(AUMIRA_START_UP_ORDER_DEFAULT ON)
else()
  set(AUMIRA_START_UP_ORDER_DEFAULT OFF)
endif()
option(AUMIRA_START_UP_ORDER
  "Lay out the start-up code in one block (needs lld; on by default in release builds)"
  ${AUMIRA_START_UP_ORDER_DEFAULT})
set(AUMIRA_START_UP_ORDER_FILE "${PROJECT_SOURCE_DIR}/cmake/start_up_order.txt")
set(AUMIRA_ORDERED_LINK OFF)
set(AUMIRA_PACKED_RELOCATIONS OFF)
find_program(AUMIRA_LLD NAMES ld.lld-16 ld.lld-15 ld.lld)
if(AUMIRA_LLD)
  # The compiler driver runs the "ld.lld" it finds first in the folder given with -B.
  get_filename_component(AUMIRA_LLD_DIR "${AUMIRA_LLD}" REALPATH)
  get_filename_component(AUMIRA_LLD_DIR "${AUMIRA_LLD_DIR}" DIRECTORY)
endif()

# Every target links with lld where it is installed: the suites and benchmarks link the static
# layers whole, with their line tables, and lld does that in a fifth of the system linker's time
# (two seconds rather than eleven for a suite), a few minutes of every cold build.
option(AUMIRA_LLD_LINK "Link with lld when it is installed" ON)
if(AUMIRA_LLD_LINK AND AUMIRA_LLD)
  add_link_options("-B${AUMIRA_LLD_DIR}" -fuse-ld=lld)
endif()

if(AUMIRA_START_UP_ORDER AND NOT AUMIRA_SANITIZE)
  if(AUMIRA_LLD)
    add_compile_options(-ffunction-sections)
    set(AUMIRA_ORDERED_LINK ON)
    # From lld 15 on, with a C library that reads them (glibc 2.36), the relative relocations
    # are packed: a table of a few kilobytes, where the loader read hundreds at every start.
    execute_process(COMMAND "${AUMIRA_LLD}" --version OUTPUT_VARIABLE AUMIRA_LLD_VERSION)
    string(REGEX MATCH "LLD ([0-9]+)" AUMIRA_LLD_VERSION "${AUMIRA_LLD_VERSION}")
    set(AUMIRA_LLD_MAJOR "${CMAKE_MATCH_1}")
    include(CheckCXXSourceCompiles)
    check_cxx_source_compiles([[
      #include <features.h>
      #if !(__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 36))
      #error the C library cannot read packed relocations
      #endif
      int main() { return 0; }]] AUMIRA_LIBC_READS_PACKED_RELOCATIONS)
    if(AUMIRA_LLD_MAJOR GREATER_EQUAL 15 AND AUMIRA_LIBC_READS_PACKED_RELOCATIONS)
      set(AUMIRA_PACKED_RELOCATIONS ON)
    endif()
  else()
    message(STATUS "ld.lld not found: the start-up code keeps the compiler's layout")
  endif()
endif()

# Links `target` with the start-up code laid out first (AUMIRA_START_UP_ORDER).
function(aumira_order_start_up target)
  if(AUMIRA_ORDERED_LINK)
    target_link_options(${target} PRIVATE "-B${AUMIRA_LLD_DIR}" -fuse-ld=lld
      "LINKER:--symbol-ordering-file=${AUMIRA_START_UP_ORDER_FILE}"
      "LINKER:--no-warn-symbol-ordering" "LINKER:-z,keep-text-section-prefix")
    if(AUMIRA_PACKED_RELOCATIONS)
      target_link_options(${target} PRIVATE "LINKER:-z,pack-relative-relocs")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${AUMIRA_START_UP_ORDER_FILE}")
  endif()
endfunction()

if(AUMIRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# How the tests of a sanitized build meet the sanitizers, whoever runs ctest in its folder
# (scripts/run-tests, a loaded run, a developer): any finding ends the test at once and fails it.
# Leak reports are off: Qt, fontconfig and the platform plugin keep process-lifetime allocations
# that are not faults of ours. Findings inside Qt's and QCoro's headers are suppressed (see the
# file). Options already in the environment come after these, and win.
set(AUMIRA_ASAN_OPTIONS
  "detect_leaks=0:abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=0")
set(AUMIRA_UBSAN_OPTIONS
  "halt_on_error=1:print_stacktrace=1:suppressions=${PROJECT_SOURCE_DIR}/scripts/ubsan-suppressions.txt")

# Gives every test defined so far in the calling folder the sanitizers' options (in a sanitized
# build; nothing otherwise).
function(aumira_sanitizer_options_for_tests)
  if(NOT AUMIRA_SANITIZE)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      "ASAN_OPTIONS=string_prepend:${AUMIRA_ASAN_OPTIONS}:"
      "UBSAN_OPTIONS=string_prepend:${AUMIRA_UBSAN_OPTIONS}:")
  endforeach()
endfunction()

# What the precompiled headers hold. A target adds its own list with aumira_precompile().
set(AUMIRA_PCH_STD <algorithm> <chrono> <functional> <memory> <optional> <string> <utility>
  <vector>)
set(AUMIRA_PCH_JSON <nlohmann/json.hpp>)
set(AUMIRA_PCH_QT_CORE <QByteArray> <QColor> <QDateTime> <QHash> <QList> <QObject> <QString>
  <QStringList> <QVariant>)
set(AUMIRA_PCH_QT_DATA ${AUMIRA_PCH_QT_CORE} <QDir> <QFile> <QPointer> <QTimer>
  <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QCoro/QCoroTask> <QCoro/QCoroSignal>
  <QCoro/QCoroTimer>)
set(AUMIRA_PCH_QT_WIDGETS ${AUMIRA_PCH_QT_DATA} <QApplication> <QLabel> <QVBoxLayout>
  <QWidget>)

# Gives `target` a precompiled header of the given headers.
function(aumira_precompile target)
  if(AUMIRA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Lets `target` use the precompiled header of `owner` (same compile flags).
function(aumira_reuse_precompiled target owner)
  if(AUMIRA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

# Gives every target under `dir` that runs moc the lean moc (AUMIRA_LEAN_MOC).
function(aumira_use_lean_moc dir)
  if(NOT AUMIRA_LEAN_MOC)
    return()
  endif()
  get_target_property(AUMIRA_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  set(wrapper ${PROJECT_BINARY_DIR}/moc_without_search_paths.sh)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc_without_search_paths.sh.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  _aumira_set_moc_under(${dir} ${wrapper})
endfunction()

function(_aumira_set_moc_under dir moc)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _aumira_set_moc_under(${subdir} ${moc})
  endforeach()
endfunction()

# Code that goes into a plugin: position independent, and showing nothing of itself but what it
# marks for export (the plugin's entry point), so that a plugin binds to the core library and to
# Qt, never to a copy of the program's code in whatever loads it.
function(aumira_plugin_code target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
