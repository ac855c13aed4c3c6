# The Notepad fixture must really begin with a byte order mark and end its
# lines in CR LF: a checkout that converted them would test nothing.
file(READ "${file}" bytes HEX)
if(NOT bytes MATCHES "^efbbbf" OR NOT bytes MATCHES "0d0a")
    message(FATAL_ERROR "${file} has lost its byte order mark or its CR LF line ends")
endif()
