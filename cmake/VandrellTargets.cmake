# Helpers shared by every CMakeLists of the tree.

# Our own code builds warning-free; third-party headers come in as SYSTEM. CI turns warnings
# into errors (VANDRELL_WERROR); a packager's build with another compiler only warns, and so does
# the libFuzzer build (clang), which shows clang's further warnings.
function(vandrell_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(VANDRELL_WERROR AND NOT VANDRELL_LIBFUZZER)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# vandrell_program(name SOURCES a.cpp [LIBS x y]): one of the programs we ship, with the
# shared command line and an install rule into bin/.
function(vandrell_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  vandrell_warnings(${name})
  target_link_libraries(${name} PRIVATE ${P_LIBS} vandrell_headers_command_line)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt, in name order,
# so a new area only needs its own folder.
macro(vandrell_add_subfolders)
  file(GLOB _vandrell_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _vandrell_children)
  foreach(_child IN LISTS _vandrell_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# vandrell_test(name SOURCES a.cpp b.cpp [LIBS x y] [LABELS l])
# One GoogleTest program; each test case becomes its own CTest test so ctest -j spreads them.
function(vandrell_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  vandrell_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vandrell_platform_internals vandrell_test_support GTest::gmock GTest::gtest_main)
  set(_props TIMEOUT 600)
  if(T_LABELS)
    list(APPEND _props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${_props})
endfunction()
