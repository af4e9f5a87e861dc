# Strips an installed stub when the installation strips its programs (cpack, cmake --install
# --strip). A stub ends in an empty payload trailer of four zero bytes that strip would drop, so
# the trailer is appended again. Expects VM_STUB (the path below the prefix) and VM_STRIP.
if(NOT CMAKE_INSTALL_DO_STRIP OR NOT VM_STRIP)
  return()
endif()
set(stub "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${VM_STUB}")
execute_process(COMMAND ${VM_STRIP} ${stub} RESULT_VARIABLE strip_failed)
execute_process(COMMAND sh -c "head -c 4 /dev/zero >> \"$1\"" sh ${stub}
  RESULT_VARIABLE append_failed)
if(strip_failed OR append_failed)
  message(FATAL_ERROR "cannot strip the stub ${stub}")
endif()
