add_executable(bench_walk ${CMAKE_CURRENT_SOURCE_DIR}/walk.cpp)
target_link_libraries(bench_walk PRIVATE zorv_settings zorv_list zorv_platform zorv_interaction)
