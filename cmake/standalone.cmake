# Standalone programs: the self-extracting programs link zlib, libbzip2, libsodium and libzip
# statically, so that a recipient needs none of them installed. A program asks for that with the
# target property VM_STANDALONE; the libraries linked through vm_link_library then give it their
# static archives instead of the shared libraries that every other program links.
#
# Debian ships static archives of zlib, libbzip2 and libsodium; libzip is built from Debian's
# source package into the build folder (scripts/build-static-libzip.sh), once.
option(VM_STANDALONE_STUBS
       "Link the self-extracting programs statically (builds libzip from Debian's source once)" ON)
if(NOT VM_STANDALONE_STUBS)
  return()
endif()

set(VM_STATIC_DEPS "${CMAKE_BINARY_DIR}/deps/linux")
if(NOT EXISTS "${VM_STATIC_DEPS}/lib/libzip.a")
  message(STATUS "Building a static libzip for the self-extracting programs")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/build-static-libzip.sh" "${CMAKE_BINARY_DIR}"
                  RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "scripts/build-static-libzip.sh failed; configure with "
                        "-DVM_STANDALONE_STUBS=OFF to link the self-extracting programs dynamically")
  endif()
endif()

# vm_static_library(name archive [needs...]): an imported static archive.
function(vm_static_library name archive)
  if(NOT EXISTS "${archive}")
    message(FATAL_ERROR "${archive} is missing (scripts/install-deps.sh installs it)")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${archive}"
                                           INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

find_library(VM_ZLIB_ARCHIVE libz.a REQUIRED)
find_library(VM_BZIP2_ARCHIVE libbz2.a REQUIRED)
find_library(VM_SODIUM_ARCHIVE libsodium.a REQUIRED)
vm_static_library(vm::zlib_static "${VM_ZLIB_ARCHIVE}")
vm_static_library(vm::bzip2_static "${VM_BZIP2_ARCHIVE}")
vm_static_library(vm::sodium_static "${VM_SODIUM_ARCHIVE}")
vm_static_library(vm::libzip_static "${VM_STATIC_DEPS}/lib/libzip.a" vm::bzip2_static
                  vm::zlib_static)
