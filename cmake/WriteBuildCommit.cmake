# cmake -DSOURCE=dir -DOUT=file -P WriteBuildCommit.cmake
# Writes the checkout's commit (with "-modified" when tracked files differ from it) into a
# header, rewriting it only when that changes, so an unchanged tree rebuilds nothing. Outside a
# checkout (a source tarball) the commit is empty and the version is the project's alone.
cmake_minimum_required(VERSION 3.25)
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} rev-parse --short=10 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${OUT} CONTENT "#define VANDRELL_BUILD_COMMIT \"${commit}\"\n")
