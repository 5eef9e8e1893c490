# Not a fuzz target: the program that writes the seed corpora in fuzz/corpus.
add_executable(make_fuzz_seeds ${CMAKE_CURRENT_SOURCE_DIR}/SeedCorpusMaker.cpp)
target_link_libraries(make_fuzz_seeds PRIVATE zorv_settings zorv_text zorv_keyfiles zorv_cipher zorv_interaction)
