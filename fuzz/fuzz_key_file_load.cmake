# Loading a key file, with the fallback to its next copy.
zorv_fuzz_target(fuzz_key_file_load
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/KeyFileLoadFuzzer.cpp
    DEPENDS zorv_keyfiles zorv_interaction
)
