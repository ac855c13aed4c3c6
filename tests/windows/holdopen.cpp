// holdopen FILE PROGRAM: runs PROGRAM while FILE is held open with no
// sharing, as a spreadsheet holds the file it shows, and exits with
// PROGRAM's exit status.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: holdopen FILE PROGRAM\n", stderr);
        return 125;
    }
    HANDLE held = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fputs("holdopen: cannot open the file\n", stderr);
        return 125;
    }
    std::wstring command = std::wstring(L"\"") + argv[2] + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &process) == 0) {
        std::fputs("holdopen: cannot start the program\n", stderr);
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(held);
    return static_cast<int>(status);
}
