#pragma once

// The key input window's texts, word for word as the person reads them.
namespace zorv::keyinputtext {

inline constexpr const char* kTitle = " Key input";
inline constexpr const char* kVerificationTitle = " Key verification";
inline constexpr const char* kVerificationLabel = "Re-input the key for verification or press Cancel";

inline constexpr const char* kLoadCaption = "Load key [Ins]";
inline constexpr const char* kClearCaption = "Clear [S Esc]";
inline constexpr const char* kZoomCaption = "Zoom key [C Spc]";
inline constexpr const char* kZoomVerticalCaption = "Zoom - vertically";
inline constexpr const char* kZoomHorizontalCaption = "Zoom - horizontally";
inline constexpr const char* kShowKeyCaption = "Show key";
inline constexpr const char* kCancelCaption = "Cancel [Esc]";
inline constexpr const char* kNextKeyCaption = "Next key [C Ent]";
inline constexpr const char* kFinishCaption = "Finish [Ent]";
inline constexpr const char* kOpenForUpdateCaption = "Open for update [S Ent]";
inline constexpr const char* kOpenForDecryptionCaption = "Open for decryption [Ent]";

inline constexpr const char* kKeyFieldHelp =
    "Key edit window - specifies the generated key. The key is visible only if option \"Show key\" is checked.";
inline constexpr const char* kLoadHelp = "Enables to load key from file.";
inline constexpr const char* kZoomHelp =
    "Displays zoom of the key in a format compatible with the template which can be printed in the Key Generation "
    "Module. The zoom makes it easier to visually verify whether the key was input correctly.";
inline constexpr const char* kClearHelp = "Clears key edit window.";
inline constexpr const char* kZoomOrientationHelp =
    "Specifies, whether the zoom of the key will take place in vertical or horizontal orientation.";
inline constexpr const char* kShowKeyHelp =
    "Unchecked by default. Specifies, whether the key is visible in the key edit window. Unchecking the \"Show key\" "
    "option allows to achieve better secrecy - the key will never appear on the screen.";
inline constexpr const char* kCancelVerificationHelp = "Closes the key input window. Key verification will be aborted.";
inline constexpr const char* kCancelDecryptionHelp = "Closes the key input window. Decryption will be aborted.";
inline constexpr const char* kFinishHelp = "Accepts the input key (or keys) and starts decryption.";
inline constexpr const char* kNextKeyHelp =
    "Allows to input the next key. Sequence of inputting the keys is irrelevant. When the keys were joined in the Key "
    "Generation Module with \"Join keys\", here only the resulting accumulated key should be input.";
inline constexpr const char* kOpenForUpdateHelp =
    "Opens archive in update mode. This mode allows to add or remove files/folders from an existing archive and to "
    "overwrite selected files/folders in the archive with new ones with the same names and locations, read from disk.";
inline constexpr const char* kOpenForDecryptionHelp =
    "Opens archive in decryption mode. This mode allows to decrypt selected files/folders stored in the encrypted "
    "archive.";

} // namespace zorv::keyinputtext
