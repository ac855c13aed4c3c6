# What only the .deb has: the program built as Debian builds its packages,
# and the copyright file and changelog that Debian asks for.  Included by
# packaging/CMakeLists.txt when GRADETABLE_DEB is on.

# dpkg-buildflags gives Debian's flags, hardening among them; "+all" adds
# the immediate binding that Debian leaves to each package.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "${DPKG_BUILDFLAGS}" --get ${kind}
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
# Stripping leaves the compilers' notes in .comment, which a package does
# not need.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/gradetable\")")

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
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${top}/README.md" "${top}/NEWS.md")
foreach(document README.md NEWS.md)
    file(SIZE "${top}/${document}" bytes)
    if(bytes GREATER 4096)
        configure_file("${top}/${document}" "${document}" COPYONLY)
        list(APPEND compressed "${document}")
        install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${document}.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    else()
        install(FILES "${top}/${document}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    endif()
endforeach()
