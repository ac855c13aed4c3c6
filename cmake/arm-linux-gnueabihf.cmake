# Cross-builds gradetable for 32-bit ARM Linux with hardware floating point
# (armhf), as on the older Raspberry Pis and with the 32-bit OS, with
# Debian's g++-arm-linux-gnueabihf, and runs what it builds under qemu-arm
# (qemu-user).  The processor is named as Debian names the port.
set(CMAKE_SYSTEM_PROCESSOR armhf)
set(cross_triple arm-linux-gnueabihf)
set(cross_qemu qemu-arm)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
