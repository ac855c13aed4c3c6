# Removes what an install to a prefix made: the files that CMake's
# install_manifest.txt lists, then the folders that installfolders.cmake
# noted as made by it, the deepest first, where they are empty.  No other
# folder is touched, so the prefix is left as it was before the install.
#   cmake -Dbuild=DIR -P uninstall.cmake
foreach(name install_manifest.txt install_folders.txt)
    if(NOT EXISTS "${build}/${name}")
        message(FATAL_ERROR "${build}/${name}: no install to undo")
    endif()
endforeach()
file(STRINGS "${build}/install_manifest.txt" files)
foreach(file IN LISTS files)
    file(REMOVE "${file}")
endforeach()
file(STRINGS "${build}/install_folders.txt" folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    # rmdir removes a folder only if it is empty.
    execute_process(COMMAND rmdir "${folder}" OUTPUT_QUIET ERROR_QUIET)
endforeach()
file(REMOVE "${build}/install_manifest.txt" "${build}/install_folders.txt")
