find_package(benchmark REQUIRED)

add_executable(bench_archive_read ${CMAKE_CURRENT_SOURCE_DIR}/archive_read.cpp)
target_link_libraries(bench_archive_read PRIVATE zorv_settings zorv_archive zorv_archive_write zorv_list zorv_keys zorv_cipher
    zorv_platform zorv_interaction benchmark::benchmark benchmark::benchmark_main)
