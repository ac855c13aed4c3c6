# Renders the manual page as the Windows folder's user guide: plain text,
# with Windows line breaks, so that Notepad shows it as it is.
#
#   cmake -Dmandoc=MANDOC -Dpage=gradetable.1 -Dguide=USERGUIDE.txt
#         -Dfooter="gradetable 1.0.0" -P userguide.cmake
cmake_minimum_required(VERSION 3.16)

# The footer names the program and its version, not the system that
# rendered the page.
execute_process(COMMAND "${mandoc}" -I "os=${footer}" -T ascii -O width=78 "${page}"
    OUTPUT_VARIABLE text
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${mandoc} could not render ${page}")
endif()
# mandoc shows bold and underline by overstriking: a byte, a backspace, a
# byte.  Plain text keeps the last of each.
string(ASCII 8 backspace)
string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${guide}" "${text}")
