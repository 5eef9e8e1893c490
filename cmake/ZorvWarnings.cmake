# Project-wide compiler settings applied to every target through zorv_apply_settings().
add_library(zorv_settings INTERFACE)
target_compile_options(zorv_settings INTERFACE -Wall -Wextra -Wpedantic)
if(ZORV_WERROR)
    target_compile_options(zorv_settings INTERFACE -Werror)
endif()
if(ZORV_SANITIZE)
    target_compile_options(zorv_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(zorv_settings INTERFACE -fsanitize=address,undefined)
endif()
if(ZORV_SANITIZE_THREADS)
    target_compile_options(zorv_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(zorv_settings INTERFACE -fsanitize=thread)
endif()

# zorv_library(NAME folder SOURCES ... DEPENDS ...): one static library per engine folder.
function(zorv_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC zorv_settings ${ARG_DEPENDS})
endfunction()

# zorv_test(NAME SOURCES ... DEPENDS ...): one GoogleTest program, its tests discovered by CTest.
# Every test runs headless and with its own configuration folder.
function(zorv_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zorv_settings ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
