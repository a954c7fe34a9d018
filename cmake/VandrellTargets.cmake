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

# vandrell_program(target COMMAND name SOURCES a.cpp [LIBS x y]): one of the programs we ship,
# with the shared command line, installed into bin/ as COMMAND (the game is `vandrell`, each tool
# `vandrell-...`, so nothing generic lands in a shared bin/) and with a man page made from its
# own --help, so the two cannot drift. The code names itself with VANDRELL_COMMAND.
function(vandrell_program name)
  cmake_parse_arguments(P "" "COMMAND" "SOURCES;LIBS" ${ARGN})
  if(NOT P_COMMAND)
    message(FATAL_ERROR "vandrell_program(${name}) needs the COMMAND it installs as")
  endif()
  add_executable(${name} ${P_SOURCES})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${P_COMMAND})
  target_compile_definitions(${name} PRIVATE VANDRELL_COMMAND="${P_COMMAND}")
  vandrell_warnings(${name})
  target_link_libraries(${name} PRIVATE ${P_LIBS} vandrell_headers_command_line)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  find_program(VANDRELL_HELP2MAN help2man REQUIRED)
  set(_page ${CMAKE_CURRENT_BINARY_DIR}/${P_COMMAND}.1.gz)
  add_custom_command(OUTPUT ${_page}
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/write_man_page.sh ${VANDRELL_HELP2MAN} $<TARGET_FILE:${name}> ${_page}
    DEPENDS ${name} ${PROJECT_SOURCE_DIR}/packaging/write_man_page.sh
    COMMENT "Writing the man page of ${P_COMMAND}")
  add_custom_target(${name}_man_page ALL DEPENDS ${_page})
  install(FILES ${_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
