# The desktop's port against the engine alone on many small files; needs the windows.
if(NOT ZORV_BUILD_GUI)
    return()
endif()
find_package(benchmark REQUIRED)

add_executable(bench_desktop_flow ${CMAKE_CURRENT_SOURCE_DIR}/desktop_flow.cpp)
target_link_libraries(bench_desktop_flow PRIVATE zorv_settings zorv_ui zorv_operations zorv_operations_write
    benchmark::benchmark)
