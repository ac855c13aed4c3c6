# Run by cpack once the files of a package are staged
# (CPACK_PRE_BUILD_SCRIPTS): every folder 755, and every file 755 where it
# may be run and 644 where not, whatever the umask of the build, so that
# every user of the machine it is installed or unpacked on can read it.
execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
    COMMAND_ERROR_IS_FATAL ANY)
