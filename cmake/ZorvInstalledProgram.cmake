# zorv_install_program(TARGET): installs TARGET without its symbols and debug information.
#
# The program in the build tree keeps them for debugging. The installed copy is stripped
# before the decrypting stub and the seal are appended (a seal covers the bytes it follows,
# and stripping afterwards would cut both off), so call this before zorv_seal_program(TARGET).
function(zorv_install_program target)
    set(installed ${CMAKE_CURRENT_BINARY_DIR}/installed/${target})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/installed
        COMMAND ${CMAKE_OBJCOPY} --strip-all $<TARGET_FILE:${target}> ${installed}
        COMMENT "Stripping the installed copy of ${target}")
    if(TARGET zorv-seal)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND $<TARGET_FILE:zorv-seal> ${installed} ${ZORV_STUB_FILE}
            COMMENT "Appending the decrypting stub and the seal to the installed copy of ${target}")
    endif()
    install(PROGRAMS ${installed} DESTINATION bin)
endfunction()
