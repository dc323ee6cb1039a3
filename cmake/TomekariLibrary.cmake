# One static library per source folder; every .cpp (and .qrc) below the folder
# belongs to it, so adding a file needs no edit here.
function(tomekari_library name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.qrc)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# One test executable per library; tests/<folder>/*.cpp.
function(tomekari_test name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE test_support ${ARGN} GTest::gtest)
  # A long suite runs as several CTest tests, each a share of its tests
  # (GoogleTest's sharding), so that they run side by side and none comes
  # near the time limit under the sanitizers.
  set(_shards 1)
  if(DEFINED ${name}_SHARDS)
    set(_shards ${${name}_SHARDS})
  endif()
  set(_tests)
  if(_shards EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    list(APPEND _tests ${name})
  else()
    math(EXPR _last "${_shards} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME ${name}_${_i} COMMAND ${name})
      set_tests_properties(${name}_${_i} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i}")
      list(APPEND _tests ${name}_${_i})
    endforeach()
  endif()
  foreach(_t ${_tests})
    set_tests_properties(${_t} PROPERTIES TIMEOUT 600)
    # Each run leaves its results, which the check of the list of commands
    # reads instead of running the named sweeps a second time.
    set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT
      "GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/${_t}.xml")
    set_property(GLOBAL APPEND PROPERTY TOMEKARI_SUITE_TESTS ${_t})
    if(TOMEKARI_SANITIZE)
      # Leaks of the system libraries listed in tests/lsan.supp are not ours to
      # free; everything else fails the suite. Options given by the caller come
      # after these and win.
      set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "ASAN_OPTIONS=string_prepend:detect_leaks=1:check_initialization_order=1:strict_init_order=1:"
        "LSAN_OPTIONS=string_prepend:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:"
        "UBSAN_OPTIONS=string_prepend:print_stacktrace=1:")
    endif()
  endforeach()
endfunction()
