/* The four reference photographs, embedded whole so that the program finds them as bitmap
   resources wherever it is started from. The build passes this folder to the assembler's
   include path, where .incbin looks for the files. */

.macro EMBED_FILE symbol, file
    .balign 16
    .globl \symbol
    .hidden \symbol
    .type \symbol, %object
\symbol:
    .incbin "\file"
    .globl \symbol\()_end
    .hidden \symbol\()_end
\symbol\()_end:
.endm

    .section .rodata
    EMBED_FILE quib_res_quib1_bmp, "Quib1.bmp"
    EMBED_FILE quib_res_quib2_bmp, "Quib2.bmp"
    EMBED_FILE quib_res_quib3_bmp, "Quib3.bmp"
    EMBED_FILE quib_res_quib4_bmp, "Quib4.bmp"

    .section .note.GNU-stack, "", %progbits
