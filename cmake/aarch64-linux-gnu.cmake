# Cross-builds gradetable for 64-bit ARM Linux (arm64), as on a Raspberry Pi
# with the 64-bit OS, with Debian's g++-aarch64-linux-gnu, and runs what it
# builds under qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triple aarch64-linux-gnu)
set(cross_qemu qemu-aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
