# Cross-compiles for 64-bit Windows with Debian's g++-mingw-w64-x86-64-posix (the posix thread
# model, which std::thread needs); the programs run on Linux under wine64.
# TARVOK_WINDOWS_PREFIX names the folder holding the cross-built libraries (lib/pkgconfig).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVOK_WINDOWS_PREFIX)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TARVOK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Debian's JUCE package lives outside the Windows root, in a multiarch folder a Windows
# build does not search; its juceaide runs natively.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
file(GLOB TARVOK_DEBIAN_JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-*)
set(JUCE_DIR "${TARVOK_DEBIAN_JUCE_DIR}" CACHE PATH "Debian's JUCE CMake package")

# Static archives only: given both, pkg-config's search would take zlib's import library and
# link two copies of deflate.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ENV{PKG_CONFIG_LIBDIR} "${TARVOK_WINDOWS_PREFIX}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# One self-contained file per program: only Windows' own DLLs are imported.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)
