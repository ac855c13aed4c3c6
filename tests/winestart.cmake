# Makes the Wine prefix named by WINEPREFIX (its first start takes seconds
# and talks on standard error) and leaves its server running for the runs.
# Wine's daemons keep whatever they inherit open: files, not pipes, so that
# this script is not left waiting on them.
file(MAKE_DIRECTORY "$ENV{WINEPREFIX}")
foreach(step "wineserver;-p" "wineboot;--init")
    execute_process(COMMAND ${step} RESULT_VARIABLE failed
        OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
    if(failed)
        string(REPLACE ";" " " step "${step}")
        message(FATAL_ERROR "${step} failed (${failed})")
    endif()
endforeach()
