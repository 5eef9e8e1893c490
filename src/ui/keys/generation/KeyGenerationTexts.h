/*
 * Holds every text of the key generation module as an untranslated literal marked with
 * QT_TRANSLATE_NOOP. Translation tools collect these literals under the "KeyGenerationWindow"
 * context, while the code keeps the source strings. Each ControlText groups a caption, a hint and
 * a right-click help in that order; the keygen builders pass each member through shown, which
 * looks it up under kContext. Plain const char* entries are window and tab titles, group titles
 * and notes, translated when they are shown. Empty members mark parts a control does not use.
 */
#pragma once

#include <QtGlobal>

#include "ui/ControlText.h"
#include "ui/Translation.h"

// Every text of the key generation module in one place: captions, hints, right-click help
// and the notes, word for word as the person reads them.
namespace zorv::keygentext {

// The translation context of every text below, and the text as the person reads it.
inline constexpr const char* kContext = "KeyGenerationWindow";
// Looks the source literal up under kContext and returns the text as the person reads it.
inline QString shown(const char* text)
{
    return shownText(kContext, text);
}
// zorv:: is needed: inside this namespace the unqualified name would find only this one-argument
// function, which hides the two-argument one outside.
inline std::string shownString(const char* text)
{
    return zorv::shownString(kContext, text);
}

// What one control says: its caption, its hint and its right-click help.
using zorv::ControlText;

// QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it; its context string must equal
// kContext, or shown will not find the translation. The title starts with a space.
inline constexpr const char* kTitle = QT_TRANSLATE_NOOP("KeyGenerationWindow", " Key Generation Module");
// Caption of the first tab.
inline constexpr const char* kGenerationTab = QT_TRANSLATE_NOOP("KeyGenerationWindow", "Key generation");
// Caption of the second tab; it is the same words as the save dialog's subject, but a separate
// entry.
inline constexpr const char* kSaveTab = QT_TRANSLATE_NOOP("KeyGenerationWindow", "Save key");

// Above the tabs.
// Labels that change with the state have no name of their own: a screen reader reads their text.
inline constexpr ControlText kStatusLine = {
    "", "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Shows the number of the key being input and its state: no data, generating, input from keyboard, loaded, "
        "generated or joined, with the size of the key in bits and its length in characters.")};
// A caption without a colon, so nameOf passes it through unchanged as the field's name.
inline constexpr ControlText kKeyField = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Key"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Key edit window - specifies the generated key. The key is visible only if option \"Show key\" is checked. The "
        "key can be typed here after pressing \"Enter key\".")};
// A plain title, separate from the field's ControlText below.
inline constexpr const char* kVectorTitle = QT_TRANSLATE_NOOP("KeyGenerationWindow", "Initialization vector");
inline constexpr ControlText kVectorField = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Initialization vector"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "The initialization vector of the next encryption, made from the current date, time and the system's "
        "millisecond counter. It makes the encrypted data differ each time even when the same keys are used. The time "
        "beside it says when it was made.")};
// All three members are empty: the time label is described with no name, hint or help.
inline constexpr ControlText kVectorTime = {"", "", ""};
// The caption names its shortcut in brackets and the hint spells it out. Ctrl+G reaches makeVector
// through handleWindowKey on either tab.
inline constexpr ControlText kGenerateVector = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Generate vector [Cg]"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + G"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Makes a new initialization vector from the current time.")};

// "Key generation" tab.
inline constexpr ControlText kKeySize = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Key size in bytes (1..64):"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Size of the generated key in bytes, from 1 to 64 (8 to 512 bits). Type a value and press Enter, or use the "
        "arrows. The number of characters of the key follows from the size and from the characters used.")};
// On an arrow button the caption is only the accessible name, since the button shows an arrow; the
// hint gives the step of one byte.
inline constexpr ControlText kKeySizeUp = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Larger key size"),
                                           QT_TRANSLATE_NOOP("KeyGenerationWindow", "One byte more"), ""};
inline constexpr ControlText kKeySizeDown = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Smaller key size"),
                                             QT_TRANSLATE_NOOP("KeyGenerationWindow", "One byte less"), ""};
// The bits label changes with the state, so it carries no text of its own.
inline constexpr ControlText kKeyBits = {"", "", ""};
// The hint and help state 16 bytes, which is 16 × 8 = 128 bits.
inline constexpr ControlText kDefaultSize = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Default size"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "16 bytes (128 bits)"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Sets the default key size of 16 bytes (128 bits).")};
// A plain group title with a space on each side; the tab trims it for the group's accessible name.
inline constexpr const char* kUseGroup = QT_TRANSLATE_NOOP("KeyGenerationWindow", " Use ");
// The three character-set boxes share one kind of help. The rule that at least one set must be
// chosen is the module's; only the text is here.
inline constexpr ControlText kDigits = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Digits 0..9"), "",
    QT_TRANSLATE_NOOP("KeyGenerationWindow",
                      "Characters the generated key is made of. At least one group must be selected.")};
inline constexpr ControlText kLowerLetters = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Letters a..z"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Characters the generated key is made of. The letters i, l and o are never used, so that a key written on "
        "paper cannot be misread.")};
inline constexpr ControlText kUpperLetters = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Letters A..Z"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Characters the generated key is made of. The letters I, L and O are never used, so that a key written on "
        "paper cannot be misread.")};
// Its help says unchecked by default, which the tab keeps by never checking the box.
inline constexpr ControlText kShowKey = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Show key"), "",
    QT_TRANSLATE_NOOP("KeyGenerationWindow",
                      "Unchecked by default. Specifies, whether the key is visible in the key edit window. Unchecking "
                      "the \"Show key\" "
                      "option allows to achieve better secrecy - the key will never appear on the screen.")};
inline constexpr ControlText kEnterTwice = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Enter key twice"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Checked by default. A key typed on the keyboard has to be typed twice; both typings must be the same, which "
        "protects against typing errors in a key that is not shown.")};
// kGenerateKey and kCancelInput are the two faces of one button; a right-click on it shows its
// current accessible description. Ctrl+Enter starts generation only on the generation tab and only
// when the module is idle.
inline constexpr ControlText kGenerateKey = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Generate key [C Ent]"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + Enter"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Starts generating a random key: move the mouse over the mouse position "
                                             "capture area until the key is complete. "
                                             "Every position and the time of every move are mixed into the key.")};
// The caption matches kCancel below, but this help covers only stopping the current input.
inline constexpr ControlText kCancelInput = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Cancel [Esc]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "Esc"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Stops generating or typing the key; the key is discarded.")};
// kEnterKey and kAcceptKey are the two faces of one button. Ctrl+Space calls enterKey on the
// generation tab when idle; plain Enter in an editable key field calls acceptTyping.
inline constexpr ControlText kEnterKey = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Enter key [C Spc]"),
                                          QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + Space"),
                                          QT_TRANSLATE_NOOP("KeyGenerationWindow",
                                                            "Allows to type the key (a password) on the keyboard, up "
                                                            "to 155 characters. Its strength is estimated and shown "
                                                            "in bits.")};
inline constexpr ControlText kAcceptKey = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Accept [Ent]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "Enter"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Accepts the key typed in the key edit window.")};
// Ctrl+Insert reaches loadKey only when the save tab is not the current one.
inline constexpr ControlText kLoadKey = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Load key [C Ins]"),
                                         QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + Insert"),
                                         QT_TRANSLATE_NOOP("KeyGenerationWindow", "Enables to load key from file.")};
// The 8-pixel and 60-millisecond figures here are text only; the counting is done by the module's
// mouse capture.
inline constexpr ControlText kCaptureArea = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Mouse position capture area"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "While a key is generated, move the mouse over this area. Each move mixes the cursor position and the time "
        "into the key; moves of at least 8 pixels made at least 60 ms apart are counted.")};
// Only a caption, used as the progress bar's name.
inline constexpr ControlText kCaptureProgress = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Progress of key generation"),
                                                 "", ""};
// The three capture labels have captions ending in a colon, which nameOf removes for their names.
inline constexpr ControlText kRandomBytes = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Random bytes captured:"), "",
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Number of counted mouse moves.")};
inline constexpr ControlText kCursorStamp = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Cursor stamp:"), "",
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Low byte of the last counted cursor position.")};
inline constexpr ControlText kTimeStamp = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Time stamp:"), "",
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Low byte of the time stamp of the last mouse move.")};

// "Save key" tab.
inline constexpr ControlText kKeyFile = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Key file:"), "",
    QT_TRANSLATE_NOOP("KeyGenerationWindow",
                      "Name of the key file the key was saved to. Enter here saves the key again.")};
// Ctrl+Enter is shared with kGenerateKey; handleWindowKey calls saveKey on the save tab and
// generateKey on the other tab.
inline constexpr ControlText kSaveKey = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Save key [C Ent]"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + Enter"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow",
                      "Saves the key in text files, in the number of copies set in the advanced key saving options.")};
// A plain group title with a space on each side.
inline constexpr const char* kAdvancedGroup = QT_TRANSLATE_NOOP("KeyGenerationWindow", " Advanced key saving options ");
// By this text, a file named key.txt would have copies key_1.txt, key_2.txt and so on. The range
// and the naming are applied by the key file engine.
inline constexpr ControlText kCopies = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Key file copies:"), "",
                                        QT_TRANSLATE_NOOP("KeyGenerationWindow",
                                                          "Number of copies of the key file, from 1 to 999. The first "
                                                          "copy gets the chosen name, the others the name with "
                                                          "_1, _2, ... before its extension.")};
inline constexpr ControlText kCopiesUp = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "More key file copies"),
                                          QT_TRANSLATE_NOOP("KeyGenerationWindow", "One copy more"), ""};
inline constexpr ControlText kCopiesDown = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Fewer key file copies"),
                                            QT_TRANSLATE_NOOP("KeyGenerationWindow", "One copy less"), ""};
// The 5 here is text only; the button sets KeySet::kDefaultKeyFileCopies, and the two must be kept
// the same by hand.
inline constexpr ControlText kCopiesDefault = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Default"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "5 copies"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Sets the default number of 5 copies.")};
// The text defines 1 KB as 1,000 bytes; the saving applies whatever spacing the key set holds.
inline constexpr ControlText kSpacing = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Space between copies:"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Space written after each key copy, in KB (1 KB = 1,000 bytes), so that the copies lie apart on a disk.")};
// The 25 KB in these hints is text; the real step is whatever stepCopySpacing applies.
inline constexpr ControlText kSpacingUp = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "More space between copies"),
                                           QT_TRANSLATE_NOOP("KeyGenerationWindow", "25 KB more"), ""};
inline constexpr ControlText kSpacingDown = {QT_TRANSLATE_NOOP("KeyGenerationWindow", "Less space between copies"),
                                             QT_TRANSLATE_NOOP("KeyGenerationWindow", "25 KB less"), ""};
// The 50 KB is text; the button sets KeySet::kDefaultCopySpacingKB.
inline constexpr ControlText kSpacingDefault = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Default"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "50 KB"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Sets the default space of 50 KB.")};
// The unit label shown beside the spacing field.
inline constexpr const char* kSpacingUnit = QT_TRANSLATE_NOOP("KeyGenerationWindow", "KB");
// Its state is read on every save into KeySaveRequest::withHeader.
inline constexpr ControlText kWithHeader = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Save with header"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Checked by default. A characteristic header is written after the key, which helps to find a copy of the key "
        "on a damaged disk.")};
// F1, F2 and F3 work only on the save tab and only without modifiers; each shows its note through
// showNote.
inline constexpr ControlText kNoteF2 = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "NOTE [F2]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "F2"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Shows a note on storing keys on floppy disks.")};
inline constexpr ControlText kNoteF3 = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "NOTE [F3]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "F3"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Shows a note on storing keys on hard disks.")};
// A plain group title with a space on each side.
inline constexpr const char* kPaperGroup = QT_TRANSLATE_NOOP("KeyGenerationWindow", " Writing key on paper ");
// When focus comes to this field, focusChanged may fill it with the printer's name.
inline constexpr ControlText kPrinterField = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Printer"), "",
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "The printer the key template is printed on.")};
// Ctrl+P on the save tab calls choosePrinter, which also sets the orientation radio buttons from
// the printing.
inline constexpr ControlText kPrinter = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Printer [Cp]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + P"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow",
                      "Shows the default printer; pressed again, opens the printer selection window.")};
// Both orientation buttons share one help text; the zoom reads the horizontal button's state.
inline constexpr ControlText kVertical = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Vertival orientation"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Specifies, whether the template and the zoom of the key will take place in vertical or horizontal "
        "orientation.")};
inline constexpr ControlText kHorizontal = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Horizontal orientation"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Specifies, whether the template and the zoom of the key will take place in vertical or horizontal "
        "orientation.")};
// Shift+Space calls printTemplate only on the save tab, and the template gets only the key length.
inline constexpr ControlText kPrintTemplate = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Print template [S Spc]"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Shift + Space"),
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Prints an empty template of boxes, one box per key character, on which the key can be written by hand. The "
        "key itself is never printed.")};
// Ctrl+Space is shared with kEnterKey; on the save tab it calls zoomKey.
inline constexpr ControlText kZoomKey = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Zoom key [C Spc]"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + Space"),
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Displays zoom of the key in a format compatible with the template which can be printed. The zoom makes it "
        "easier to write the key on paper and to verify it.")};
// The note this button refers to is kNoteOnPaper below.
inline constexpr ControlText kNoteF1 = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "NOTE [F1]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "F1"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Shows a note on writing keys on paper.")};
// Ctrl+J on the save tab calls joinKeys; identical keys clear the field and bring back the module
// tab.
inline constexpr ControlText kJoinKeys = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Join keys [Cj]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + J"),
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "Joins all keys input so far into one accumulated key, which alone is then used for encryption and "
        "decryption. The same set of keys always gives the same accumulated key, in whatever order the keys were "
        "input.")};
// Ctrl+N on the save tab calls nextKey, which does nothing when no next key is available.
inline constexpr ControlText kNextKey = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Generate next key [Cn]"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Ctrl + N"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow",
                      "Allows to input the next key. All keys input are needed for decryption, in any order.")};

// Beside the tabs.
inline constexpr ControlText kTimeToBreak = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Time to break a key"), "",
    QT_TRANSLATE_NOOP(
        "KeyGenerationWindow",
        "How long it takes to try half of all keys of this size, 2^(size-1) trials, on a computer of 1 billion "
        "processors trying 10^21 keys per second and on one of 10 processors trying 10^11 keys per second.")};
// Same caption as kCancelInput, but this is the window's own Cancel: plain Esc when idle closes
// the window through cancelModule.
inline constexpr ControlText kCancel = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Cancel [Esc]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "Esc"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Closes the Key Generation Module; the keys input are discarded.")};
// Shift+Esc calls resetModule on either tab.
inline constexpr ControlText kReset = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Reset [S Esc]"), QT_TRANSLATE_NOOP("KeyGenerationWindow", "Shift + Esc"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Discards all keys input and starts again with key 1.")};
// Shift+Enter calls finish on either tab, and whether the window closes depends on the module's
// answer.
inline constexpr ControlText kFinish = {
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Finish [S Ent]"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Shift + Enter"),
    QT_TRANSLATE_NOOP("KeyGenerationWindow", "Accepts the input key (or keys) and closes the Key Generation Module.")};

// Title of the save dialog.
inline constexpr const char* kSaveDialogTitle = QT_TRANSLATE_NOOP("KeyGenerationWindow", "Select file to save key in");

// The three notes are plain literals and are translated only when showNote displays them; each is
// one long text for a single information message.
inline constexpr const char* kNoteOnPaper = QT_TRANSLATE_NOOP(
    "KeyGenerationWindow",
    "NOTE: Direct printing of keys in Windows is not safe. Windows creates temporary files in which the printed "
    "content is saved. Then the files are erased but not wiped. As a result the printed content remains on the hard "
    "drive in undefined location. A safe method of storing key on a sheet of paper is writing it - e.g. with a pen.");
inline constexpr const char* kNoteOnFloppies = QT_TRANSLATE_NOOP(
    "KeyGenerationWindow",
    "NOTE: Storing keys on floppy disks is risky. Floppy disks fail often, and a single damaged sector can make a "
    "key file unreadable. Save at least 5 copies of the key with at least 50 KB of space between them, and save "
    "with header: the copies then lie apart on the disk, and a copy whose file name was lost can still be found by "
    "its header.");
inline constexpr const char* kNoteOnHardDisks = QT_TRANSLATE_NOOP(
    "KeyGenerationWindow",
    "NOTE: Keys are stored as text files so that their processing is easy. Storing key files on hard disks on the "
    "same computer where the encrypted archives are stored is not safe. We recommend to store keys on removable "
    "devices (Pen-Drives, CD, DVD, floppies, etc.) and treat saving key files on local hard drives as a temporary "
    "operation, which will enable copying the key files to removable drives (e.g. CD/DVD), after which the key "
    "files should be wiped from the hard drive. ZORV Data Security remembers keys saved on local hard drives (in "
    "SAVED-KEYS.TXT file) and at application start it proposes to wipe them.");

} // namespace zorv::keygentext
