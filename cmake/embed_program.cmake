# cmake -DIMAGE=<program> -DOUT=<file.S> -P embed_program.cmake: compresses IMAGE (gzip) and
# writes an assembler file that places the compressed bytes between the symbols
# vm_window_image and vm_window_image_end. Both are written anew each time IMAGE changes, so
# that the assembler includes the new bytes.
execute_process(COMMAND gzip -9 -n -c "${IMAGE}" OUTPUT_FILE "${OUT}.gz" RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${IMAGE}")
endif()
file(WRITE "${OUT}" ".section .rodata.vm_window,\"a\"
.globl vm_window_image
.globl vm_window_image_end
.balign 16
vm_window_image:
.incbin \"${OUT}.gz\"
vm_window_image_end:
.section .note.GNU-stack,\"\",@progbits
")
