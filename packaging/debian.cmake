# What only the .deb has: the program built as Debian builds its packages,
# and the copyright file and changelog that Debian asks for.  Included by
# packaging/CMakeLists.txt when GRADETABLE_DEB is on.

# The Debian architecture that the program is built for, from the
# compiler's own triplet: the toolchain's, or this machine's.
find_program(DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -dumpmachine
    OUTPUT_VARIABLE GRADETABLE_TRIPLET OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "CC=${CMAKE_CXX_COMPILER}"
        "${DPKG_ARCHITECTURE}" -t "${GRADETABLE_TRIPLET}" -qDEB_HOST_ARCH
    OUTPUT_VARIABLE GRADETABLE_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# dpkg-buildflags gives Debian's flags for that architecture, hardening
# among them; "+all" adds the immediate binding that Debian leaves to each
# package.  Its mapping of the build path is left out: dpkg gives none for
# a path that holds a blank, which its flags, one string split at blanks,
# could not carry whole; the program's own (CMakeLists.txt) takes its place.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env
            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
            "CC=${CMAKE_CXX_COMPILER}" "${DPKG_ARCHITECTURE}" -a "${GRADETABLE_DEB_ARCH}"
            -c "${DPKG_BUILDFLAGS}" --get ${kind}
        WORKING_DIRECTORY "${top}"
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(${kind} UNIX_COMMAND "${flags}")
endforeach()
target_compile_options(gradetable_core PRIVATE ${CPPFLAGS} ${CXXFLAGS})
target_compile_options(gradetable PRIVATE ${CPPFLAGS} ${CXXFLAGS})
target_link_options(gradetable PRIVATE ${LDFLAGS})
# The C++ runtime and the unwinder linked in, and only the parts of them
# that the program calls: a run then loads the C library alone and binds
# only the few dozen of its functions the program uses.  With libstdc++,
# libm and libgcc_s loaded, binding their symbols at start-up was nine
# tenths of a run (HACKING.md's benchmark says how much).  The number
# conversion of libstdc++ names two functions of libm, for a path the
# program never takes: they come from libm.a, so that libm is not loaded.
target_link_options(gradetable PRIVATE -static-libstdc++ -static-libgcc
    LINKER:--as-needed,--gc-sections)
target_link_libraries(gradetable PRIVATE "-Wl,--push-state,-Bstatic,-lstdc++,-lm,--pop-state")
# A cross-built program's dependencies cannot come from the packages
# installed here, as a native one's do (CPack runs dpkg-shlibdeps): they are
# read from its architecture's runtime packages once it is built.
if(CMAKE_CROSSCOMPILING)
    set(GRADETABLE_PACKAGE_INDEX "${CMAKE_CURRENT_BINARY_DIR}/packageindex" CACHE PATH
        "The folder of apt's package index for the runtime packages, which cross builds may share")
    set(GRADETABLE_DEPENDS_FILE "${CMAKE_CURRENT_BINARY_DIR}/depends.txt")
    add_custom_command(OUTPUT "${GRADETABLE_DEPENDS_FILE}"
        COMMAND "${CMAKE_COMMAND}" "-Dprogram=$<TARGET_FILE:gradetable>"
            "-Darch=${GRADETABLE_DEB_ARCH}" "-Dtriplet=${GRADETABLE_TRIPLET}"
            "-Dreadelf=${CMAKE_READELF}" "-Dwork=${CMAKE_CURRENT_BINARY_DIR}/runtime"
            "-Dindex=${GRADETABLE_PACKAGE_INDEX}"
            "-Dout=${GRADETABLE_DEPENDS_FILE}" -P "${CMAKE_CURRENT_SOURCE_DIR}/crossdepends.cmake"
        DEPENDS gradetable "${CMAKE_CURRENT_SOURCE_DIR}/crossdepends.cmake"
        VERBATIM)
    add_custom_target(depends ALL DEPENDS "${GRADETABLE_DEPENDS_FILE}")
endif()

# Stripping leaves the compilers' notes in .comment, which a package does
# not need.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/gradetable\")")

# The armhf package refuses to install on an ARMv6 processor, whose 32-bit
# Raspberry Pi OS calls itself armhf too (armhf/preinst).
if(GRADETABLE_DEB_ARCH STREQUAL "armhf")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_SOURCE_DIR}/armhf/preinst")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

set(GRADETABLE_MAINTAINER "The gradetable developers <maintainer@gradetable.invalid>"
    CACHE STRING "The .deb's maintainer, as 'Name <address>': set a real contact when publishing")
# The copyright file in Debian's machine-readable form, with the licence's
# text as its paragraphs: lines indented by one blank, empty ones as ".".
file(READ "${top}/LICENSE" licence)
string(REGEX REPLACE "^.*(Permission is hereby granted)" "\\1" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " GRADETABLE_LICENSE_TEXT " ${licence}")
configure_file(copyright.in copyright @ONLY)
include("${CMAKE_CURRENT_SOURCE_DIR}/changelog.cmake")
debianchangelog("${top}/NEWS.md" "${CMAKE_CURRENT_BINARY_DIR}/changelog" "${GRADETABLE_MAINTAINER}")
list(APPEND compressed changelog)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/copyright" "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Debian compresses documentation unless it is small, which debhelper takes
# as at most 4 KiB; a document keeps its name, with .gz added when it is
# larger.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${top}/README.md" "${top}/NEWS.md"
    "${top}/USERGUIDE.txt")
foreach(document README.md NEWS.md USERGUIDE.txt)
    file(SIZE "${top}/${document}" bytes)
    if(bytes GREATER 4096)
        configure_file("${top}/${document}" "${document}" COPYONLY)
        list(APPEND compressed "${document}")
        install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${document}.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    else()
        install(FILES "${top}/${document}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    endif()
endforeach()
