# Not a fuzz target: the program that writes the seed corpora in fuzz/corpus.
add_executable(make_fuzz_seeds ${CMAKE_CURRENT_SOURCE_DIR}/SeedCorpusMaker.cpp)
target_link_libraries(make_fuzz_seeds PRIVATE zorv_settings zorv_text zorv_keyfiles zorv_cipher zorv_interaction)

# Nor this one: the program that writes the seed archives of fuzz_archive_read.
add_executable(make_archive_fuzz_seeds ${CMAKE_CURRENT_SOURCE_DIR}/ArchiveSeedMaker.cpp)
target_link_libraries(make_archive_fuzz_seeds PRIVATE zorv_settings zorv_archive_write zorv_archive zorv_list
    zorv_platform zorv_cipher zorv_interaction)
