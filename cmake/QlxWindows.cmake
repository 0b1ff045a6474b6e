# The driver side for Windows, cross-compiled with mingw-w64 (cmake/toolchain-mingw-*.cmake):
# the platform layer's win32/ implementation, the core, labelmedia, the driver family's
# compiler, converter and MDT library, and the capabilities extension of the preset's word size
# (x64: QLX530EF.dll over qlx5sri6.dll; x86: QLX520EWF.dll over qlx5sri3.dll). No Qt, no CUPS.
#
# Every program and library carries the compiler's runtime (libgcc, libstdc++, winpthread)
# linked in statically, so a driver folder needs no mingw DLLs beside them and Wine runs them
# as they are.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QLX_WINDOWS_BITS 64)
else()
  set(QLX_WINDOWS_BITS 32)
endif()
add_link_options(-static -static-libgcc -static-libstdc++)
# ANSI entry points (the ...A calls); nothing of the old Windows headers' min/max macros.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

if(QLX_BUILD_TESTS)
  enable_testing()
  # GoogleTest built from its sources with the cross compiler (Debian: googletest).
  set(QLX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${QLX_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its own CMake file names the targets GTest::gtest and GTest::gtest_main too.
  foreach(gtest_target gtest gtest_main)
    target_compile_options(${gtest_target} PRIVATE -Wno-error)
  endforeach()
endif()

# CTest runs the programs under Wine (scripts/test-windows.sh gives it a prefix of its own).
# The x86 programs need Wine's 32-bit loader ("wine"), which a 64-bit-only Wine lacks.
if(QLX_WINDOWS_BITS EQUAL 64)
  set(wine_names wine64 wine)
else()
  set(wine_names wine)
endif()
find_program(QLX_WINE NAMES ${wine_names} PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QLX_WINE NAMES ${wine_names})
if(QLX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QLX_WINE})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/QlxModels.cmake)
add_subdirectory(src)
add_subdirectory(driver)
if(QLX_BUILD_TESTS)
  add_subdirectory(tests)
endif()
