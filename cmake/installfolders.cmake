# Run first by an install: notes, in install_folders.txt beside CMake's
# install_manifest.txt, each folder that the install is about to make, so
# that the uninstall (uninstall.cmake) removes those and no folder that
# was there before.  A package's staging install is no install, and notes
# nothing.
#   folders_file: the note; prefix_folders: the folders the install fills
if(DEFINED ENV{DESTDIR} OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
    return()
endif()
set(made "")
if(EXISTS "${folders_file}")
    file(STRINGS "${folders_file}" made)
endif()
foreach(folder IN LISTS prefix_folders)
    set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
    # The folder and every one above it that is not there yet.
    while(NOT EXISTS "${path}")
        list(FIND made "${path}" noted)
        if(noted EQUAL -1)
            list(APPEND made "${path}")
        endif()
        get_filename_component(path "${path}" DIRECTORY)
    endwhile()
endforeach()
list(JOIN made "\n" text)
file(WRITE "${folders_file}" "${text}\n")
