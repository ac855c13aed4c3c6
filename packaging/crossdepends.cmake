# The dependencies of a cross-built .deb's program, found as dpkg-shlibdeps
# finds those of a native one: from the symbols files of the runtime
# packages that hold the libraries it needs.  Those packages are not
# installed for another architecture, so they are downloaded as Debian
# serves them today, with apt's own state kept in the build folder.  apt's
# package index, of every architecture that a .deb is cross-built for here,
# is kept in the folder INDEX, which every such build shares: once there,
# an update fetches only what changed since.
#
#   cmake -Dprogram=P -Darch=ARCH -Dtriplet=T -Dreadelf=R -Dwork=DIR -Dindex=INDEX -Dout=FILE
#         -P crossdepends.cmake
#
# writes the Depends field's value to FILE.
set(architectures arm64 armhf)
foreach(name program arch triplet readelf work index out)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "crossdepends.cmake: -D${name}= is missing")
    endif()
endforeach()

# The libraries the program needs.
execute_process(COMMAND "${readelf}" -dW "${program}"
    OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed "${dynamic}")
list(TRANSFORM needed REPLACE ".*\\[(.*)\\]" "\\1")

# The package of each: the cross compiler's copy of a library comes from
# Debian's PACKAGE-ARCH-cross, whose runtime twin is PACKAGE.
set(packages)
foreach(soname IN LISTS needed)
    execute_process(COMMAND dpkg-query -S "/usr/${triplet}/lib/${soname}"
        OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(failed OR NOT owner MATCHES "^(.+)-${arch}-cross$")
        message(FATAL_ERROR "crossdepends.cmake: no ${arch} cross package holds /usr/${triplet}/lib/${soname}")
    endif()
    list(APPEND packages "${CMAKE_MATCH_1}:${arch}")
endforeach()
list(REMOVE_DUPLICATES packages)

file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${index}/partial" "${work}/cache/archives/partial" "${work}/debs"
    "${work}/roots" "${work}/debian")
set(apt apt-get -q -o "APT::Architecture=${arch}")
foreach(architecture IN LISTS architectures)
    list(APPEND apt -o "APT::Architectures::=${architecture}")
endforeach()
list(APPEND apt -o "Dir::State::Lists=${index}" -o "Dir::Cache=${work}/cache"
    -o Dir::State::status=/dev/null -o APT::Sandbox::User=root)
execute_process(COMMAND ${apt} update OUTPUT_QUIET RESULT_VARIABLE failed)
if(NOT failed)
    execute_process(COMMAND ${apt} download ${packages}
        WORKING_DIRECTORY "${work}/debs" OUTPUT_QUIET RESULT_VARIABLE failed)
endif()
if(failed)
    message(FATAL_ERROR "crossdepends.cmake: apt-get could not download ${packages}, "
        "from whose symbols files the .deb's dependencies are read")
endif()

# Each package unpacked with its control files, where dpkg-shlibdeps -S
# looks for a library and its symbols before the installed packages.
file(GLOB debs "${work}/debs/*.deb")
set(roots)
foreach(deb IN LISTS debs)
    get_filename_component(name "${deb}" NAME)
    string(REGEX REPLACE "_.*" "" name "${name}")
    execute_process(COMMAND dpkg-deb -R "${deb}" "${work}/roots/${name}" COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND roots "-S${work}/roots/${name}")
endforeach()
# dpkg-shlibdeps reads the source package's control file, which the
# program's dependencies do not depend on.
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DEB_HOST_ARCH=${arch}"
        dpkg-shlibdeps -O ${roots} "${program}"
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE substvars ERROR_VARIABLE warnings RESULT_VARIABLE failed)
if(failed OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "crossdepends.cmake: dpkg-shlibdeps failed: ${warnings}")
endif()
file(WRITE "${out}" "${CMAKE_MATCH_1}")
