# Cross build for x86_64 Windows with mingw-w64.
set(vm_mingw_arch x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
