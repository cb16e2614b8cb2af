# Cross build for 64-bit ARM Linux with Debian's cross compiler and arm64 (multiarch) libraries.
# scripts/arm64 installs both and passes BULLET_ROOT: Bullet is built from Debian's source with
# the same floating-point flags as the game (see docs/decisions.md, "One game on every device").
# Tests run under qemu-aarch64; the end-to-end tests start the executable themselves, which the
# kernel hands to qemu through binfmt_misc.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Libraries and headers from the arm64 packages (and BULLET_ROOT), programs from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# A phone's build, sized for an app package: -O2, every function and datum in its own section so
# that the linker drops what nothing calls, and gold folding identical functions (about 15% less
# than -O3 with GNU ld). The float flags stay as in every build (CMakeLists.txt).
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
# (Cache entries: CMake appends its own -O3 to the _INIT variables.)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=gold -Wl,--gc-sections -Wl,--icf=safe")
