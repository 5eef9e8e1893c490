# The Base64 decoder and the decryption of text messages.
zorv_fuzz_target(fuzz_text_decrypt
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TextDecryptFuzzer.cpp
    DEPENDS zorv_text zorv_cipher zorv_interaction
)
