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

# zorv_library(NAME SOURCES ... DEPENDS ...): one static library per engine folder.
#
# Each library sees only its own headers and those of the libraries it depends on: its
# include root is a folder of its own in the build tree that links to the headers of its
# source folder (as "<folder>/<header>.h"), and it reaches other headers only through the
# include roots of its DEPENDS. So an include that the layering forbids fails to build.
# Subfolders that are libraries of their own (keys/files, archive/write) are left out.
function(zorv_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    zorv_expose_headers(${name})
    target_link_libraries(${name} PUBLIC zorv_settings ${ARG_DEPENDS})
endfunction()

function(zorv_expose_headers name)
    set(root ${PROJECT_BINARY_DIR}/include/${name})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header ${headers})
        get_filename_component(header_name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/${folder}/${header_name} SYMBOLIC)
    endforeach()
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(NOT IS_DIRECTORY ${child})
            continue()
        endif()
        if(EXISTS ${child}/CMakeLists.txt)
            file(READ ${child}/CMakeLists.txt child_build)
            if(child_build MATCHES "zorv_library\\(")
                continue()
            endif()
        endif()
        get_filename_component(child_name ${child} NAME)
        file(CREATE_LINK ${child} ${root}/${folder}/${child_name} SYMBOLIC)
    endforeach()
    target_include_directories(${name} PUBLIC ${root})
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
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "ZORV_TEST_DATA=set:${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
