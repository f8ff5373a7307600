/* The updater's payloads, taken in whole at build time. Each is a symbol with
   its bytes and one with its size; the paths come from the build. */
#define PAYLOAD(name, file)                 \
    .section .rodata.name, "a";             \
    .balign 16;                             \
    .globl name;                            \
    .type name, @object;                    \
name:                                       \
    .incbin file;                           \
name##_end:                                 \
    .balign 8;                              \
    .globl name##_size;                     \
    .type name##_size, @object;             \
name##_size:                                \
    .8byte name##_end - name

PAYLOAD(rfv_payload_setup_ini, RFV_SETUP_INI_FILE)
PAYLOAD(rfv_payload_package, RFV_PACKAGE_FILE)
PAYLOAD(rfv_payload_bootstrapper, RFV_BOOTSTRAPPER_FILE)

    .section .note.GNU-stack, "", @progbits
