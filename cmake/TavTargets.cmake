# The one way this tree declares its libraries and test executables: sources are
# found by globbing the folders named (new files join without editing a list),
# and every target names the libraries it includes.

# _tav_glob(<out> <who> <recurse> <pattern> <dir>...): the files matching pattern
# inside each folder (relative to the calling CMakeLists.txt), directly inside
# it or, when recurse is true, also in its subfolders; a folder that does not
# exist is an error.
function(_tav_glob out who recurse pattern)
  set(found_all)
  foreach(dir IN LISTS ARGN)
    get_filename_component(abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT IS_DIRECTORY ${abs})
      message(FATAL_ERROR "${who}: no folder ${abs}")
    endif()
    if(recurse)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${abs}/${pattern})
    else()
      file(GLOB found CONFIGURE_DEPENDS ${abs}/${pattern})
    endif()
    list(APPEND found_all ${found})
  endforeach()
  set(${out} ${found_all} PARENT_SCOPE)
endfunction()

# _tav_parse(<prefix> <who> <flags> <lists> <args>...): parses the arguments of
# tav_add_library / tav_add_test; an unknown argument is an error and DIRS
# defaults to the calling folder.
macro(_tav_parse prefix who flags lists)
  cmake_parse_arguments(${prefix} "${flags}" "" "${lists}" ${ARGN})
  if(${prefix}_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${who}: unknown arguments ${${prefix}_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ${prefix}_DIRS)
    set(${prefix}_DIRS .)
  endif()
endmacro()

# Unity builds (TAV_UNITY_BUILD, on by default): parsing the Qt and standard
# headers is most of what compiling one of our sources costs, so sources are
# compiled in batches, each batch one translation unit that parses the headers
# once. The program's libraries use CMake's own unity build; a source that cannot
# share a translation unit with its neighbours (a helper, constant or type of the
# same name in another source's anonymous namespace, a namespace alias or
# using-declaration of its own) is named in cmake/unity_alone.txt and is
# compiled alone. The tests and the benchmarks are batched by _tav_test_batches
# below, which keeps each source's own names apart.
option(TAV_UNITY_BUILD "Compile the program's libraries and the tests in batches of sources" ON)
set(TAV_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per translation unit in a unity build")
set(TAV_UNITY_ALONE)
if(TAV_UNITY_BUILD)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity_alone.txt _tav_unity_alone REGEX "^[^#]")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity_alone.txt)
  foreach(line IN LISTS _tav_unity_alone)
    string(REGEX REPLACE "[ \t]*#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${line})
        message(FATAL_ERROR "cmake/unity_alone.txt names ${line}, which does not exist")
      endif()
      list(APPEND TAV_UNITY_ALONE ${line})
    endif()
  endforeach()
endif()

# _tav_unity(<target> <source>...): a library of the program is built in
# batches (the tests' support libraries are not: their helpers share names);
# the sources of cmake/unity_alone.txt stay alone.
function(_tav_unity target)
  if(NOT TAV_UNITY_BUILD)
    return()
  endif()
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(here MATCHES "^tests(/|$)")
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAV_UNITY_BATCH_SIZE})
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST TAV_UNITY_ALONE)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# _tav_test_batches(<target> <out-var> <source>...): in a unity build, the test
# sources (test_*.cpp) of a test executable, or the benchmark sources
# (bench_*.cpp), are compiled in batches of TAV_UNITY_BATCH_SIZE, each batch one generated translation unit that wraps
# every source in a namespace of its own (cmake/tav_test_batch.cmake), so the
# tests' fixtures and helpers of the same name in two sources do not collide.
# Support sources (their functions are declared in shared headers) and the
# sources of cmake/unity_alone.txt are compiled alone. <out-var> receives the
# sources to compile.
function(_tav_test_batches target out)
  if(NOT TAV_UNITY_BUILD)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(alone)
  set(batched)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    get_filename_component(base ${src} NAME)
    if(base MATCHES "^(test|bench)_.*[.]cpp$" AND NOT rel IN_LIST TAV_UNITY_ALONE)
      list(APPEND batched ${src})
    else()
      list(APPEND alone ${src})
    endif()
  endforeach()
  set(result ${alone})
  set(index 0)
  list(LENGTH batched count)
  set(start 0)
  while(start LESS count)
    list(SUBLIST batched ${start} ${TAV_UNITY_BATCH_SIZE} batch)
    math(EXPR start "${start} + ${TAV_UNITY_BATCH_SIZE}")
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch_${index}.cpp)
    list(JOIN batch "|" joined)
    add_custom_command(OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -DOUT=${file} "-DSOURCES=${joined}" -P ${CMAKE_SOURCE_DIR}/cmake/tav_test_batch.cmake
      DEPENDS ${batch} ${CMAKE_SOURCE_DIR}/cmake/tav_test_batch.cmake
      COMMENT "Test batch ${target}/${index}"
      VERBATIM)
    # A fixture in a source's anonymous namespace is the base of its tests,
    # which the wrapper puts in a named namespace: GCC warns of that in an
    # included file, though the batch is the only translation unit of both.
    set_source_files_properties(${file} PROPERTIES SKIP_AUTOGEN ON COMPILE_OPTIONS -Wno-subobject-linkage)
    list(APPEND result ${file})
    math(EXPR index "${index} + 1")
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tav_add_library(<name> [INTERFACE]
#                 [DIRS <dir>...]        folders, relative to the calling CMakeLists.txt;
#                                        default: the calling folder itself
#                 [EXCLUDE <file>...]    files of those folders left out (e.g. main.cpp)
#                 [INCLUDES <dir>...]    public include roots
#                 [LIBS <target>...])    the libraries whose headers this one includes
#
# Every *.cpp and *.h directly inside the named folders belongs to the library
# (not recursive: a subfolder is named in DIRS or is a library of its own). A
# static library whose folders hold no .cpp is an error, not an empty target;
# INTERFACE declares a header-only library.
function(tav_add_library name)
  _tav_parse(L "tav_add_library(${name})" "INTERFACE" "DIRS;EXCLUDE;INCLUDES;LIBS" ${ARGN})
  _tav_glob(sources "tav_add_library(${name})" FALSE "*.cpp" ${L_DIRS})
  _tav_glob(headers "tav_add_library(${name})" FALSE "*.h" ${L_DIRS})
  foreach(file IN LISTS L_EXCLUDE)
    get_filename_component(abs ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(FIND sources ${abs} at)
    if(at EQUAL -1)
      message(FATAL_ERROR "tav_add_library(${name}): EXCLUDE ${file} is not one of its sources")
    endif()
    list(REMOVE_ITEM sources ${abs})
  endforeach()

  if(L_INTERFACE)
    if(sources)
      message(FATAL_ERROR "tav_add_library(${name}): INTERFACE (headers only), but its folders hold ${sources}: drop INTERFACE")
    endif()
    add_library(${name} INTERFACE ${headers})
    set(scope INTERFACE)
  else()
    if(NOT sources)
      message(FATAL_ERROR "tav_add_library(${name}): no .cpp file in ${L_DIRS}")
    endif()
    add_library(${name} STATIC ${sources} ${headers})
    _tav_unity(${name} ${sources})
    set(scope PUBLIC)
  endif()
  if(L_INCLUDES)
    target_include_directories(${name} ${scope} ${L_INCLUDES})
  endif()
  if(L_LIBS)
    target_link_libraries(${name} ${scope} ${L_LIBS})
  endif()
endfunction()

# tav_add_test(<name> [DIRS <dir>...] [RECURSE] [SOURCES <file>...] [LIBS <target>...] [GUI])
#
# One GoogleTest executable: every test_*.cpp inside DIRS (default: the calling
# folder; RECURSE: their subfolders too), the helpers named support_*.cpp found
# the same way, plus SOURCES (other helpers that are not tests themselves),
# linked with the shared test support. GUI marks an executable that creates
# widgets. Few executables on purpose: linking Qt is the slow part of the build.
function(tav_add_test name)
  _tav_parse(T "tav_add_test(${name})" "GUI;RECURSE" "DIRS;SOURCES;LIBS" ${ARGN})
  _tav_glob(sources "tav_add_test(${name})" ${T_RECURSE} "test_*.cpp" ${T_DIRS})
  _tav_glob(support "tav_add_test(${name})" ${T_RECURSE} "support_*.cpp" ${T_DIRS})
  list(APPEND sources ${support})
  foreach(file IN LISTS T_SOURCES)
    get_filename_component(abs ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${abs})
  endforeach()
  list(REMOVE_DUPLICATES sources)
  if(NOT sources)
    message(FATAL_ERROR "tav_add_test(${name}): no test_*.cpp in ${T_DIRS} and no SOURCES")
  endif()
  _tav_test_batches(${name} sources ${sources})
  add_executable(${name} ${sources})
  # The tests' own code only drives the program's libraries, which keep the
  # build type's optimisation; unoptimised it compiles in about half the time
  # of -O2 (two thirds of -O1), and the tests spend their time in the libraries.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  target_link_libraries(${name} PRIVATE tav_test_support ${T_LIBS})
  if(T_GUI)
    target_compile_definitions(${name} PRIVATE TAV_TEST_GUI=1)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()
