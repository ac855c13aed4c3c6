# Run by cpack once it has made a package (CPACK_POST_BUILD_SCRIPTS), so
# that the package holds nothing of who built it or where.  CMake 3.25's
# archives record the builder's uid and gid, and a zip's dates in the
# builder's time zone: a .tar.gz or a .zip is made again from the staged
# files, every entry owned by root (0:0), dated SOURCE_DATE_EPOCH (which
# cpackconfig.cmake always sets), a zip's dates in UTC, in the order of the
# names.  A .deb's members carry the modes that the builder's umask gave
# the files CPack made of them: each is set to 100644, as dpkg-deb writes.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.tar\\.gz$")
        # The tarball holds the staged folder itself, named for the package.
        get_filename_component(parent "${staged}" DIRECTORY)
        get_filename_component(folder "${staged}" NAME)
        execute_process(
            COMMAND "${CPACK_GRADETABLE_TAR}" --create --format=gnu --sort=name
                --owner=root:0 --group=root:0 "--mtime=@$ENV{SOURCE_DATE_EPOCH}"
                --directory "${parent}" "${folder}"
            COMMAND "${CPACK_GRADETABLE_GZIP}" -9n
            OUTPUT_FILE "${package}"
            COMMAND_ERROR_IS_FATAL ANY)
    elseif(package MATCHES "\\.zip$")
        # The zip holds the staged files at its top.  libarchive, as cmake
        # -E tar runs it, takes owners from the files, as fakeroot shows
        # them (root), its dates from SOURCE_DATE_EPOCH, and a zip's dates
        # in the local time that TZ names.
        file(GLOB_RECURSE files RELATIVE "${staged}" "${staged}/*")
        list(SORT files)
        file(REMOVE "${package}")
        execute_process(
            COMMAND "${CPACK_GRADETABLE_FAKEROOT}" -- "${CPACK_GRADETABLE_CMAKE}" -E env TZ=UTC0
                "${CPACK_GRADETABLE_CMAKE}" -E tar cf "${package}" --format=zip -- ${files}
            WORKING_DIRECTORY "${staged}"
            COMMAND_ERROR_IS_FATAL ANY)
    elseif(package MATCHES "\\.deb$")
        # An ar archive: "!<arch>\n", then each member after a header of 60
        # characters of text, its mode in the 8 from the 40th and its size
        # in the 10 from the 48th; a member of odd size is padded to even.
        set(mode "${CPACK_TOPLEVEL_DIRECTORY}/arheadermode")
        file(WRITE "${mode}" "100644  ")
        file(SIZE "${package}" end)
        set(at 8)
        while(at LESS end)
            file(READ "${package}" header OFFSET ${at} LIMIT 60)
            string(SUBSTRING "${header}" 48 10 size)
            string(STRIP "${size}" size)
            math(EXPR field "${at} + 40")
            execute_process(COMMAND dd "of=${package}" bs=1 "seek=${field}" conv=notrunc status=none
                INPUT_FILE "${mode}" COMMAND_ERROR_IS_FATAL ANY)
            math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
        endwhile()
    endif()
endforeach()

# Beside the packages, their SHA-256 sums, in the form sha256sum -c reads,
# taken once each package is as it stays: cpack copies it unchanged from
# here into the package folder.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SHA256 "${package}" sum)
    get_filename_component(name "${package}" NAME)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
