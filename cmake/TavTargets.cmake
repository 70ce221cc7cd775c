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
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tav_test_support ${T_LIBS})
  if(T_GUI)
    target_compile_definitions(${name} PRIVATE TAV_TEST_GUI=1)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()
