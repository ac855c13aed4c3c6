# Renders the manual page as the Windows folder's user guide: its Windows
# text, plain, with Windows line breaks, so that Notepad shows it as it is.
#
#   cmake -Dmandoc=MANDOC -Dpage=gradetable.1 -Dguide=USERGUIDE.txt
#         -Dfooter="gradetable 1.0.0" -P userguide.cmake
cmake_minimum_required(VERSION 3.16)

# The footer names the program and its version, not the system that
# rendered the page.
# The page's Windows parts are those under the register windows.
file(READ "${page}" source)
get_filename_component(folder "${guide}" DIRECTORY)
file(WRITE "${folder}/gradetable-windows.1" ".nr windows 1\n${source}")
execute_process(COMMAND "${mandoc}" -I "os=${footer}" -T ascii -O width=78
        "${folder}/gradetable-windows.1"
    OUTPUT_VARIABLE text
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${mandoc} could not render ${page}")
endif()
# mandoc shows bold and underline by overstriking: a byte, a backspace, a
# byte.  Plain text keeps the last of each.
string(ASCII 8 backspace)
string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
# A guide, not a manual page: its own title in place of the page's header.
string(FIND "${text}" "\n" header)
string(SUBSTRING "${text}" ${header} -1 text)
string(PREPEND text "gradetable.exe: user guide")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${guide}" "${text}")
