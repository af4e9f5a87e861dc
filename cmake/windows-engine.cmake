# The engine and the command line cross-built for Windows (cmake/toolchain-mingw-x86_64.cmake):
# static third-party libraries from the prefix VM_WINDOWS_DEPS that scripts/build-windows-deps.sh
# fills, the rest from Debian's mingw-w64 packages, so that the programs import system DLLs only.
set(VM_WINDOWS_DEPS "" CACHE PATH "Prefix of the static Windows libraries (bzip2, libzip, libsodium)")
if(NOT IS_DIRECTORY "${VM_WINDOWS_DEPS}/lib/pkgconfig")
  message(FATAL_ERROR "VM_WINDOWS_DEPS must name the prefix that scripts/build-windows-deps.sh "
                      "fills (it is \"${VM_WINDOWS_DEPS}\")")
endif()

# Static archives only: Debian's mingw-w64 zlib also ships an import library of a DLL.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
list(APPEND CMAKE_FIND_ROOT_PATH ${VM_WINDOWS_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} "${VM_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Wide-character Windows calls; Windows 10's interfaces; no min/max macros from <windows.h>.
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX)
add_link_options(-static)

# GoogleTest from Debian's sources, built for Windows beside the tests.
if(VM_BUILD_TESTS)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
  add_library(GTest::gmock ALIAS gmock)
endif()

# The folders that make the engine and the command line; the windows and stubs come later.
set(vm_windows_folders base platform cipher codecs sealed container shredder payload app cli)
