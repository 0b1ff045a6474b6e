# Cross-compiles the driver side for Windows (x64) with the Debian mingw-w64 compilers (posix
# threads, for std::mutex). The programs and libraries carry the compiler's runtime with them
# (cmake/QlxWindows.cmake), so they run under Wine without the mingw runtime DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QLX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QLX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QLX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QLX_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${QLX_MINGW_TRIPLET}-objdump CACHE FILEPATH "objdump of the target")
set(CMAKE_FIND_ROOT_PATH /usr/${QLX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
