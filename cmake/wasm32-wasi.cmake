# Builds gradetable.wasm, the program as a WebAssembly module for WASI
# (preview 1), with clang and Debian's wasi-libc and its libc++ for
# wasm32 (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32 and
# libclang-rt-14-dev-wasm32).  Node's WASI runs it (web/wasirun.mjs); the
# page runs it in the browser (web/).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The C++ headers first: libc++'s own wchar.h and the rest stand in front
# of the C library's, and fail behind them.
set(CMAKE_CXX_FLAGS_INIT
    "-nostdinc++ -isystem /usr/include/wasm32-wasi/c++/v1 -isystem /usr/include/wasm32-wasi")
set(CMAKE_C_FLAGS_INIT "-isystem /usr/include/wasm32-wasi")
# clang 14 has no exceptions that unwind for wasm32, and Debian's libc++
# for it is built without them.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fno-exceptions")
# The flags reach the link too, where the header options mean nothing.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wno-unused-command-line-argument)
