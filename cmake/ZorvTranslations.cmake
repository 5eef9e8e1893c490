# The translation template of the desktop program's windows: lupdate collects every text marked
# for translation (QCoreApplication::translate, QT_TRANSLATE_NOOP) in the windows, the decrypting
# program's window and the program's start into build/translations/zorv-ds.ts, which translators
# copy to zorv-ds_<language>.ts. Made on every build that changes a window's source.
find_program(ZORV_LUPDATE NAMES lupdate lupdate-qt6 HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec
             PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} REQUIRED)
# lrelease turns a translation into the .qm file the program loads; the tests use it too.
find_program(ZORV_LRELEASE NAMES lrelease lrelease-qt6 HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec
             PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} REQUIRED)

set(ZORV_TRANSLATION_TEMPLATE ${PROJECT_BINARY_DIR}/translations/zorv-ds.ts)
file(GLOB_RECURSE zorv_translated_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/ui/*.h ${PROJECT_SOURCE_DIR}/src/ui/*.cpp
     ${PROJECT_SOURCE_DIR}/src/stub/*.h ${PROJECT_SOURCE_DIR}/src/stub/*.cpp
     ${PROJECT_SOURCE_DIR}/src/app/*.cpp)
# lupdate reads the list of sources from a file: the command line would outgrow some shells.
set(zorv_translation_list ${PROJECT_BINARY_DIR}/translations/sources.lst)
list(JOIN zorv_translated_sources "\n" zorv_translation_lines)
file(CONFIGURE OUTPUT ${zorv_translation_list} CONTENT "${zorv_translation_lines}\n")
add_custom_command(
    OUTPUT ${ZORV_TRANSLATION_TEMPLATE}
    COMMAND ${CMAKE_COMMAND} -E remove -f ${ZORV_TRANSLATION_TEMPLATE}
    COMMAND ${ZORV_LUPDATE} -silent -no-obsolete -locations relative -source-language en
            @${zorv_translation_list} -ts ${ZORV_TRANSLATION_TEMPLATE}
    DEPENDS ${zorv_translated_sources} ${zorv_translation_list}
    COMMENT "Collecting the windows' texts into the translation template zorv-ds.ts"
    VERBATIM)
add_custom_target(zorv_translation_template ALL DEPENDS ${ZORV_TRANSLATION_TEMPLATE})
