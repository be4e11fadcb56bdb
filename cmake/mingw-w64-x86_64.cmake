# SPDX-License-Identifier: MIT
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix): the
# POSIX thread model, which std::thread and std::mutex need.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DGRASS_MINGW_QT_PREFIX=/path/to/qt
#
# GRASS_MINGW_QT_PREFIX is the Qt built for MinGW (scripts/build-windows.sh builds and caches
# it); libraries and packages are looked for only there and in the MinGW sysroot, programs only
# on the build machine. moc, rcc and uic are the host Qt's (QT_HOST_PATH).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GRASS_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GRASS_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GRASS_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${GRASS_MINGW_TRIPLET}-windres)

set(GRASS_MINGW_QT_PREFIX "" CACHE PATH "The install prefix of the Qt built for MinGW-w64")
set(QT_HOST_PATH /usr CACHE PATH "The prefix of the host Qt whose moc, rcc and uic are used")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake
    CACHE PATH "Where the host Qt's CMake packages are")
# try_compile projects read this file again: give them the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRASS_MINGW_QT_PREFIX QT_HOST_PATH
     QT_HOST_PATH_CMAKE_DIR)

set(CMAKE_FIND_ROOT_PATH /usr/${GRASS_MINGW_TRIPLET})
if(GRASS_MINGW_QT_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${GRASS_MINGW_QT_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
