zorv_fuzz_target(fuzz_archive_read SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_archive_read.cpp
    DEPENDS zorv_archive zorv_list zorv_keys zorv_platform zorv_cipher zorv_interaction ZLIB::ZLIB)
