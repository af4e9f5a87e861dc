# Cross build for i686 Windows with mingw-w64.
set(vm_mingw_arch i686)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
