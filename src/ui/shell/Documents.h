#pragma once

#include <array>

#include <QString>
#include <QtGlobal>

namespace zorv {

// One document the about window offers: its button and the file it opens.
struct DocumentButton {
    const char* caption;
    const char* fileName;
};

inline constexpr std::array<DocumentButton, 5> kDocumentButtons = {{
    {QT_TRANSLATE_NOOP("AboutWindow", "User's manual   [PDF]"), "zorv_ds_instr.pdf"},
    {QT_TRANSLATE_NOOP("AboutWindow", "Application's characteristics   [PDF]"), "zorv_ds.pdf"},
    {QT_TRANSLATE_NOOP("AboutWindow", "Documentation of the ZORV Stream Cipher   [PDF]"), "zorv_fun_ciph.pdf"},
    {QT_TRANSLATE_NOOP("AboutWindow", "Documentation of the message authentication scheme ZORV-MAC   [PDF]"),
     "zorv_mac.pdf"},
    {QT_TRANSLATE_NOOP("AboutWindow",
                       "Documentation of the conditional proof of security of the ZORV-KSA3 algorithm   [PDF]"),
     "zorv_proof.pdf"},
}};

// The folder the documents are read from: "doc/" beside the executable in a build tree,
// otherwise the installed "share/doc/zorv-ds/" beside the install prefix. Ends with '/'.
QString documentFolder();

} // namespace zorv
