/* The font and the logo are taken into the library when it is built; the paths
   come from the build (QORV_FONT_FILE, QORV_LOGO_FILE). */
#define QORV_STR2(x) #x
#define QORV_STR(x) QORV_STR2(x)

__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    ".globl qorv_embedded_font\n"
    ".hidden qorv_embedded_font\n"
    "qorv_embedded_font:\n"
    ".incbin \"" QORV_STR(QORV_FONT_FILE) "\"\n"
    ".globl qorv_embedded_font_end\n"
    ".hidden qorv_embedded_font_end\n"
    "qorv_embedded_font_end:\n"
    ".byte 0\n"
    ".balign 16\n"
    ".globl qorv_embedded_logo\n"
    ".hidden qorv_embedded_logo\n"
    "qorv_embedded_logo:\n"
    ".incbin \"" QORV_STR(QORV_LOGO_FILE) "\"\n"
    ".globl qorv_embedded_logo_end\n"
    ".hidden qorv_embedded_logo_end\n"
    "qorv_embedded_logo_end:\n"
    ".byte 0\n"
    ".previous\n");
