# tresk_folder_tests(<target> TESTS <files...> [LIBS <libraries...>]): one test
# executable from the named files of the folder's tests/ (paths relative to
# tests/), registered with CTest as one test. The files are named so that a
# missing one fails the configure. The tests include their own helpers by path
# from the repository root ("loadshape/tests/X.h").
function(tresk_folder_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "TESTS;LIBS")
  if(_arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${target}: unexpected arguments ${_arg_UNPARSED_ARGUMENTS} (TESTS, LIBS)")
  endif()
  if(NOT _arg_TESTS)
    message(FATAL_ERROR "${target}: no TESTS named")
  endif()
  list(TRANSFORM _arg_TESTS PREPEND tests/)
  add_executable(${target} ${_arg_TESTS})
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  tresk_headers(${target} ${_folder}/tests)
  target_link_libraries(${target} PRIVATE ${_arg_LIBS} tresk_testing GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests"
    TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  set_tests_properties(${target} PROPERTIES TIMEOUT 900)
endfunction()

# tresk_shared_library(<target> <sources...>): a deliverable library with
# hidden symbols; exports are marked TRESK_EXPORT. The static libraries linked
# into it keep their symbols hidden too, so that libraries each carrying a copy
# of common code never clash and export only what the system exports.
function(tresk_shared_library target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()

# tresk_exports_test(<shared library> <expected file>): a test that lists the
# library's exported symbols (demangled, one a line; the standard library's
# template instantiations and the linker's section markers left out) against
# the expected file.
function(tresk_exports_test target expected)
  add_test(NAME ${target}_exports
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}> -DEXPECTED=${expected}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckExports.cmake)
endfunction()

# tresk_headers(<target> <folder>...): the target and those that link it
# include the named folders' headers by their path from the repository root
# ("platform/Paths.h"), and no other folder of the tree. Each target gets an
# include root of its own holding links to just its folders, so an include
# against the layering does not compile.
function(tresk_headers target)
  set(_root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(_folder IN LISTS ARGN)
    get_filename_component(_parent ${_root}/${_folder} DIRECTORY)
    file(MAKE_DIRECTORY ${_parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${_folder} ${_root}/${_folder} SYMBOLIC)
  endforeach()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
  else()
    target_include_directories(${target} PUBLIC ${_root})
  endif()
endfunction()

# tresk_listed_test_sources_test(<folders...>): the test listed_test_sources,
# which fails on a .cpp under a tests/ folder of the named folders that no
# target lists, so that a new test file is not silently left out of its
# executable. Called once, after every folder is added.
function(tresk_listed_test_sources_test)
  set(_listed "")
  set(_dirs ${CMAKE_SOURCE_DIR})
  while(_dirs)
    list(POP_FRONT _dirs _dir)
    get_property(_subdirs DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_subdirs})
    get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
      get_target_property(_sources ${_target} SOURCES)
      get_target_property(_source_dir ${_target} SOURCE_DIR)
      foreach(_source IN LISTS _sources)
        if(_source AND NOT _source MATCHES "\\$<")
          cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY ${_source_dir} NORMALIZE)
          list(APPEND _listed ${_source})
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES _listed)
  set(_folders ${ARGN})
  list(TRANSFORM _folders REPLACE "/.*" "")
  list(REMOVE_DUPLICATES _folders)
  file(WRITE ${CMAKE_BINARY_DIR}/ListedSources.cmake
    "set(LISTED_SOURCES \"${_listed}\")\nset(SCAN_FOLDERS \"${_folders}\")\n")
  add_test(NAME listed_test_sources
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DLISTED=${CMAKE_BINARY_DIR}/ListedSources.cmake
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckListedTestSources.cmake)
endfunction()
