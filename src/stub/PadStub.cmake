# Pads the stub program INPUT with zero bytes to LENGTH bytes, written to OUTPUT; fails
# when the program is already longer. Run with cmake -P.
file(SIZE ${INPUT} size)
if(size GREATER LENGTH)
    message(FATAL_ERROR "The decrypting stub is ${size} bytes, more than the ${LENGTH} bytes that "
                        "self-decrypting archives reserve for it. Make it smaller.")
endif()
math(EXPR padding "${LENGTH} - ${size}")
message(STATUS "Decrypting stub: ${size} bytes, padded with ${padding} zero bytes to ${LENGTH}")
file(COPY_FILE ${INPUT} ${OUTPUT})
# Growing a file with truncate fills the new bytes with zeros.
execute_process(COMMAND truncate -s ${LENGTH} ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not pad ${OUTPUT}")
endif()
