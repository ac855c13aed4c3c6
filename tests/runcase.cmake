# Runs the program once in a fresh folder and compares what it did with what
# the case folder expects.  Most cases run on the example, so what a case
# leaves out is the example's (tests/cases/example):
#   files/      copied into the empty folder before the run (input.txt, an
#               old output.txt, ...); without files/input.txt, the example's
#               input.txt is put there
#   absent      optional: "input.txt" to start without one, and to expect
#               the run to make none
#   remade      optional: "input.txt" when the shell command below makes
#               its own, which is then not compared with the one before
#   unwritten   optional: "output.txt" to expect the run to leave none
#   status      the exit status
#   stderr      standard error, byte for byte (empty for a clean run)
#   stdout      standard output, byte for byte; without it, the example's
#   output.txt  the file the run leaves, read through any link; without it,
#               the example's, unless files/ puts a directory or a link in
#               its place, which must then stay as it is
#   args        optional: the program's arguments, one a line
#   stdout-to   optional: "full" runs with standard output on /dev/full,
#               "closed-pipe" on a pipe nobody reads (stdout is then not
#               compared), "full-pipe" on a full non-blocking pipe that is
#               emptied a moment later
#   stderr-to   optional: "closed-pipe" runs with standard error on a pipe
#               nobody reads; stderr is then empty; "full-pipe" with both
#               streams on one full non-blocking pipe, as 2>&1 puts them,
#               whose bytes stdout then holds
#   shell       optional: a POSIX shell command run in the folder, which
#               starts the program as "$@": to make a large input, set a
#               limit with ulimit, or redirect standard output; it finds
#               cmake and cpack as $CMAKE and $CPACK
#   guide       optional: the case is one that the Windows guide describes;
#               the documents tests hold the guide to quote every line of
#               its standard error on Windows whole
#   needs       optional: what the case needs of the test run, one a line,
#               which tests/CMakeLists.txt reads to leave it out where it
#               cannot run: "posix-shell", "no-valgrind", "no-wine",
#               "no-emulator", "no-wasi", "no-sanitizers", "windows-only", "mounts"
#               (a mount namespace of its own, for a bind mount)
# Every case also expects input.txt to stay byte for byte as it was.
# In an expected text, @RUN@ stands for the folder the program ran in and
# @VERSION@ for the project's version.  On Windows the expected texts end
# their lines in CR LF; where a text differs in more than that,
# NAME.windows beside NAME holds it as it stands.  A text that several
# cases share is a symbolic link to one of them.
# The actual results stay in ${work} beside a copy of the expected ones; a
# failure shows how they differ.
#
#   cmake -Dprogram=EXE -Dcase=DIR -Dwork=DIR [-Dversion=X.Y.Z] [-Dplatform=posix|windows]
#         [-Dclosedpipe=EXE] [-Dfullpipe=EXE] [-Dlauncher=COMMAND|ARG|...]
#         -P runcase.cmake
# The launcher (valgrind, an emulator) runs the program; "|" separates its
# words, since ";" would split the -D argument.
cmake_minimum_required(VERSION 3.16)

get_filename_component(example "${CMAKE_CURRENT_LIST_DIR}/cases/example" ABSOLUTE)

if(NOT DEFINED platform)
    set(platform posix)
endif()
foreach(var program case work)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "runcase.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/run" "${work}/expected")
if(EXISTS "${case}/files")
    file(COPY "${case}/files/" DESTINATION "${work}/run")
endif()
# Each of these files names the one file it may name, or is not there.
foreach(pair "absent;input.txt" "unwritten;output.txt" "remade;input.txt")
    list(GET pair 0 list)
    list(GET pair 1 allowed)
    set(${list} "")
    if(EXISTS "${case}/${list}")
        file(STRINGS "${case}/${list}" ${list})
        if(NOT ${list} STREQUAL allowed)
            message(FATAL_ERROR "${case}/${list}: only ${allowed} can be named here")
        endif()
    endif()
endforeach()
if(NOT EXISTS "${work}/run/input.txt" AND NOT IS_SYMLINK "${work}/run/input.txt"
   AND NOT absent STREQUAL "input.txt")
    file(COPY "${example}/files/input.txt" DESTINATION "${work}/run")
endif()
# Whatever a run does, input.txt stays as it was, and none is ever made.
set(input_before "")
if(EXISTS "${work}/run/input.txt" AND NOT IS_DIRECTORY "${work}/run/input.txt"
   AND NOT remade STREQUAL "input.txt")
    file(SHA256 "${work}/run/input.txt" input_before)
endif()
# A directory or a link put in the place of output.txt must stay.
set(output_kept FALSE)
if(IS_DIRECTORY "${case}/files/output.txt" OR IS_SYMLINK "${case}/files/output.txt")
    set(output_kept TRUE)
endif()

# The run folder as the program names it; under Wine, the same path on
# drive Z:.
set(run_folder "${work}/run")
if(platform STREQUAL "windows")
    string(REPLACE "/" "\\" run_folder "Z:${run_folder}")
endif()

set(stdout_file "${work}/stdout")
# The run, through one of the helpers that hold a stream (closedpipe,
# fullpipe), with the helper's own arguments after it.
macro(through helper)
    if(NOT ${helper})
        message(FATAL_ERROR "this case needs -D${helper}=...")
    endif()
    list(PREPEND command "${${helper}}" ${ARGN})
endmacro()
string(REPLACE "|" ";" launcher "${launcher}")
set(command ${launcher} "${program}")
if(EXISTS "${case}/args")
    file(STRINGS "${case}/args" args ENCODING UTF-8)
    list(APPEND command ${args})
endif()
if(EXISTS "${case}/stdout-to")
    file(STRINGS "${case}/stdout-to" stdout_to LIMIT_COUNT 1)
    if(stdout_to STREQUAL "full")
        set(stdout_file /dev/full)
    elseif(stdout_to STREQUAL "closed-pipe")
        through(closedpipe)
    elseif(stdout_to STREQUAL "full-pipe")
        through(fullpipe)
        unset(stdout_to)
    else()
        message(FATAL_ERROR "${case}/stdout-to: unknown target '${stdout_to}'")
    endif()
endif()
if(EXISTS "${case}/stderr-to")
    file(STRINGS "${case}/stderr-to" stderr_to LIMIT_COUNT 1)
    if(stderr_to STREQUAL "closed-pipe")
        through(closedpipe -2)
    elseif(stderr_to STREQUAL "full-pipe")
        through(fullpipe -2)
    else()
        message(FATAL_ERROR "${case}/stderr-to: unknown target '${stderr_to}'")
    endif()
endif()

# The shell command goes quoted, as one argument: in a list it would split
# at its ";".  Its run writes to pipes, which no file-size limit it sets
# can reach.
if(EXISTS "${case}/shell")
    file(READ "${case}/shell" shell)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "CMAKE=${CMAKE_COMMAND}"
            "CPACK=${CMAKE_CPACK_COMMAND}" sh -c "${shell}" sh ${command}
        WORKING_DIRECTORY "${work}/run"
        OUTPUT_VARIABLE stdout_text
        ERROR_VARIABLE stderr_text
        RESULT_VARIABLE status)
    file(WRITE "${stdout_file}" "${stdout_text}")
    file(WRITE "${work}/stderr" "${stderr_text}")
else()
    execute_process(COMMAND ${command}
        WORKING_DIRECTORY "${work}/run"
        OUTPUT_FILE "${stdout_file}"
        ERROR_FILE "${work}/stderr"
        RESULT_VARIABLE status)
endif()

set(failures "")
macro(fail what)
    string(APPEND failures "  ${what}\n")
endmacro()

# The expected text of NAME on this platform, written to ${work}/expected:
# the case's own, or the example's.
function(expectation name result)
    set(text_file "${case}/${name}")
    if(NOT EXISTS "${text_file}")
        set(text_file "${example}/${name}")
    endif()
    if(EXISTS "${case}/${name}.windows" AND NOT EXISTS "${case}/${name}")
        message(FATAL_ERROR "${case}/${name}.windows stands without ${name}")
    endif()
    if(platform STREQUAL "windows" AND EXISTS "${text_file}.windows")
        configure_file("${text_file}.windows" "${work}/expected/${name}" COPYONLY)
    else()
        file(READ "${text_file}" text)
        if(platform STREQUAL "windows")
            string(REPLACE "\n" "\r\n" text "${text}")
        endif()
        file(WRITE "${work}/expected/${name}" "${text}")
    endif()
    # The placeholders are replaced in the bytes: CMake keeps no CR in a
    # file read as text (file(READ), configure_file), and a CR LF text must
    # keep its CRs.  So the text goes through hex and back, byte by byte.
    file(READ "${work}/expected/${name}" hex HEX)
    set(replaced "${hex}")
    foreach(pair "@RUN@;${run_folder}" "@VERSION@;${version}")
        list(GET pair 0 placeholder)
        list(GET pair 1 value)
        string(HEX "${placeholder}" placeholder)
        string(HEX "${value}" value)
        string(REPLACE "${placeholder}" "${value}" replaced "${replaced}")
    endforeach()
    if(NOT replaced STREQUAL hex)
        string(REGEX MATCHALL ".." codes "${replaced}")
        set(text "")
        foreach(code IN LISTS codes)
            math(EXPR code "0x${code}")
            string(ASCII ${code} char)
            string(APPEND text "${char}")
        endforeach()
        file(WRITE "${work}/expected/${name}" "${text}")
    endif()
    set(${result} "${work}/expected/${name}" PARENT_SCOPE)
endfunction()

file(STRINGS "${case}/status" want_status LIMIT_COUNT 1)
if(NOT status STREQUAL want_status)
    fail("exit status ${status}, expected ${want_status}")
endif()

# Byte for byte; on a mismatch, how they differ.
function(compare name actual)
    expectation("${name}" expected)
    # A shell case's streams come through CMake variables, which drop CR;
    # so does a read as text.
    if(EXISTS "${case}/shell" AND NOT name STREQUAL "output.txt")
        file(READ "${expected}" text)
        file(WRITE "${expected}" "${text}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${expected}"
        RESULT_VARIABLE differ OUTPUT_QUIET ERROR_QUIET)
    if(differ)
        execute_process(COMMAND diff -u "${expected}" "${actual}" OUTPUT_VARIABLE difference)
        set(failures "${failures}  ${name} differs (${actual}):\n${difference}" PARENT_SCOPE)
    endif()
endfunction()

compare(stderr "${work}/stderr")
if(NOT DEFINED stdout_to)
    compare(stdout "${work}/stdout")
endif()
if(unwritten STREQUAL "output.txt")
    if(EXISTS "${work}/run/output.txt")
        fail("output.txt was written, but the case expects none")
    endif()
elseif(output_kept AND NOT EXISTS "${case}/output.txt")
    if(NOT (IS_DIRECTORY "${work}/run/output.txt" OR IS_SYMLINK "${work}/run/output.txt"))
        fail("output.txt was replaced, but the case expects what files/ put there to stay")
    endif()
elseif(IS_DIRECTORY "${work}/run/output.txt" OR NOT EXISTS "${work}/run/output.txt")
    fail("output.txt was not written")
else()
    compare(output.txt "${work}/run/output.txt")
endif()

if(NOT input_before STREQUAL "")
    file(SHA256 "${work}/run/input.txt" input_after)
    if(NOT input_after STREQUAL input_before)
        fail("input.txt was changed")
    endif()
elseif(absent STREQUAL "input.txt" AND (EXISTS "${work}/run/input.txt" OR IS_SYMLINK "${work}/run/input.txt"))
    fail("input.txt was made")
endif()

if(failures)
    message(FATAL_ERROR "${case}:\n${failures}")
endif()
