#pragma once

// Every text of the key generation module in one place: captions, hints, right-click help
// and the notes, word for word as the person reads them.
namespace zorv::keygentext {

// What one control says: its caption, its hint and its right-click help.
struct ControlText {
    const char* caption;
    const char* hint;
    const char* help;
};

inline constexpr const char* kTitle = " Key Generation Module";
inline constexpr const char* kGenerationTab = "Key generation";
inline constexpr const char* kSaveTab = "Save key";

// Above the tabs.
// Labels that change with the state have no name of their own: a screen reader reads their text.
inline constexpr ControlText kStatusLine = {
    "", "",
    "Shows the number of the key being input and its state: no data, generating, input from keyboard, loaded, "
    "generated or joined, with the size of the key in bits and its length in characters."};
inline constexpr ControlText kKeyField = {
    "Key", "",
    "Key edit window - specifies the generated key. The key is visible only if option \"Show key\" is checked. The "
    "key can be typed here after pressing \"Enter key\"."};
inline constexpr const char* kVectorTitle = "Initialization vector";
inline constexpr ControlText kVectorField = {
    "Initialization vector", "",
    "The initialization vector of the next encryption, made from the current date, time and the system's "
    "millisecond counter. It makes the encrypted data differ each time even when the same keys are used. The time "
    "beside it says when it was made."};
inline constexpr ControlText kVectorTime = {"", "", ""};
inline constexpr ControlText kGenerateVector = {"Generate vector [Cg]", "Ctrl + G",
                                                "Makes a new initialization vector from the current time."};

// "Key generation" tab.
inline constexpr ControlText kKeySize = {
    "Key size in bytes (1..64):", "",
    "Size of the generated key in bytes, from 1 to 64 (8 to 512 bits). Type a value and press Enter, or use the "
    "arrows. The number of characters of the key follows from the size and from the characters used."};
inline constexpr ControlText kKeySizeUp = {"Larger key size", "One byte more", ""};
inline constexpr ControlText kKeySizeDown = {"Smaller key size", "One byte less", ""};
inline constexpr ControlText kKeyBits = {"", "", ""};
inline constexpr ControlText kDefaultSize = {"Default size", "16 bytes (128 bits)",
                                             "Sets the default key size of 16 bytes (128 bits)."};
inline constexpr const char* kUseGroup = " Use ";
inline constexpr ControlText kDigits = {
    "Digits 0..9", "", "Characters the generated key is made of. At least one group must be selected."};
inline constexpr ControlText kLowerLetters = {
    "Letters a..z", "",
    "Characters the generated key is made of. The letters i, l and o are never used, so that a key written on "
    "paper cannot be misread."};
inline constexpr ControlText kUpperLetters = {
    "Letters A..Z", "",
    "Characters the generated key is made of. The letters I, L and O are never used, so that a key written on "
    "paper cannot be misread."};
inline constexpr ControlText kShowKey = {
    "Show key", "",
    "Unchecked by default. Specifies, whether the key is visible in the key edit window. Unchecking the \"Show key\" "
    "option allows to achieve better secrecy - the key will never appear on the screen."};
inline constexpr ControlText kEnterTwice = {
    "Enter key twice", "",
    "Checked by default. A key typed on the keyboard has to be typed twice; both typings must be the same, which "
    "protects against typing errors in a key that is not shown."};
inline constexpr ControlText kGenerateKey = {
    "Generate key [C Ent]", "Ctrl + Enter",
    "Starts generating a random key: move the mouse over the mouse position capture area until the key is complete. "
    "Every position and the time of every move are mixed into the key."};
inline constexpr ControlText kCancelInput = {"Cancel [Esc]", "Esc",
                                             "Stops generating or typing the key; the key is discarded."};
inline constexpr ControlText kEnterKey = {
    "Enter key [C Spc]", "Ctrl + Space",
    "Allows to type the key (a password) on the keyboard, up to 155 characters. Its strength is estimated and shown "
    "in bits."};
inline constexpr ControlText kAcceptKey = {"Accept [Ent]", "Enter", "Accepts the key typed in the key edit window."};
inline constexpr ControlText kLoadKey = {"Load key [C Ins]", "Ctrl + Insert", "Enables to load key from file."};
inline constexpr ControlText kCaptureArea = {
    "Mouse position capture area", "",
    "While a key is generated, move the mouse over this area. Each move mixes the cursor position and the time "
    "into the key; moves of at least 8 pixels made at least 60 ms apart are counted."};
inline constexpr ControlText kCaptureProgress = {"Progress of key generation", "", ""};
inline constexpr ControlText kRandomBytes = {"Random bytes captured:", "", "Number of counted mouse moves."};
inline constexpr ControlText kCursorStamp = {"Cursor stamp:", "", "Low byte of the last counted cursor position."};
inline constexpr ControlText kTimeStamp = {"Time stamp:", "", "Low byte of the time stamp of the last mouse move."};

// "Save key" tab.
inline constexpr ControlText kKeyFile = {"Key file:", "",
                                         "Name of the key file the key was saved to. Enter here saves the key again."};
inline constexpr ControlText kSaveKey = {
    "Save key [C Ent]", "Ctrl + Enter",
    "Saves the key in text files, in the number of copies set in the advanced key saving options."};
inline constexpr const char* kAdvancedGroup = " Advanced key saving options ";
inline constexpr ControlText kCopies = {
    "Key file copies:", "",
    "Number of copies of the key file, from 1 to 999. The first copy gets the chosen name, the others the name with "
    "_1, _2, ... before its extension."};
inline constexpr ControlText kCopiesUp = {"More key file copies", "One copy more", ""};
inline constexpr ControlText kCopiesDown = {"Fewer key file copies", "One copy less", ""};
inline constexpr ControlText kCopiesDefault = {"Default", "5 copies", "Sets the default number of 5 copies."};
inline constexpr ControlText kSpacing = {
    "Space between copies:", "",
    "Space written after each key copy, in KB (1 KB = 1,000 bytes), so that the copies lie apart on a disk."};
inline constexpr ControlText kSpacingUp = {"More space between copies", "25 KB more", ""};
inline constexpr ControlText kSpacingDown = {"Less space between copies", "25 KB less", ""};
inline constexpr ControlText kSpacingDefault = {"Default", "50 KB", "Sets the default space of 50 KB."};
inline constexpr const char* kSpacingUnit = "KB";
inline constexpr ControlText kWithHeader = {
    "Save with header", "",
    "Checked by default. A characteristic header is written after the key, which helps to find a copy of the key "
    "on a damaged disk."};
inline constexpr ControlText kNoteF2 = {"NOTE [F2]", "F2", "Shows a note on storing keys on floppy disks."};
inline constexpr ControlText kNoteF3 = {"NOTE [F3]", "F3", "Shows a note on storing keys on hard disks."};
inline constexpr const char* kPaperGroup = " Writing key on paper ";
inline constexpr ControlText kPrinterField = {"Printer", "", "The printer the key template is printed on."};
inline constexpr ControlText kPrinter = {
    "Printer [Cp]", "Ctrl + P", "Shows the default printer; pressed again, opens the printer selection window."};
inline constexpr ControlText kVertical = {
    "Vertival orientation", "",
    "Specifies, whether the template and the zoom of the key will take place in vertical or horizontal "
    "orientation."};
inline constexpr ControlText kHorizontal = {
    "Horizontal orientation", "",
    "Specifies, whether the template and the zoom of the key will take place in vertical or horizontal "
    "orientation."};
inline constexpr ControlText kPrintTemplate = {
    "Print template [S Spc]", "Shift + Space",
    "Prints an empty template of boxes, one box per key character, on which the key can be written by hand. The "
    "key itself is never printed."};
inline constexpr ControlText kZoomKey = {
    "Zoom key [C Spc]", "Ctrl + Space",
    "Displays zoom of the key in a format compatible with the template which can be printed. The zoom makes it "
    "easier to write the key on paper and to verify it."};
inline constexpr ControlText kNoteF1 = {"NOTE [F1]", "F1", "Shows a note on writing keys on paper."};
inline constexpr ControlText kJoinKeys = {
    "Join keys [Cj]", "Ctrl + J",
    "Joins all keys input so far into one accumulated key, which alone is then used for encryption and "
    "decryption. The same set of keys always gives the same accumulated key, in whatever order the keys were "
    "input."};
inline constexpr ControlText kNextKey = {
    "Generate next key [Cn]", "Ctrl + N",
    "Allows to input the next key. All keys input are needed for decryption, in any order."};

// Beside the tabs.
inline constexpr ControlText kTimeToBreak = {
    "Time to break a key", "",
    "How long it takes to try half of all keys of this size, 2^(size-1) trials, on a computer of 1 billion "
    "processors trying 10^21 keys per second and on one of 10 processors trying 10^11 keys per second."};
inline constexpr ControlText kCancel = {"Cancel [Esc]", "Esc",
                                        "Closes the Key Generation Module; the keys input are discarded."};
inline constexpr ControlText kReset = {"Reset [S Esc]", "Shift + Esc",
                                       "Discards all keys input and starts again with key 1."};
inline constexpr ControlText kFinish = {"Finish [S Ent]", "Shift + Enter",
                                        "Accepts the input key (or keys) and closes the Key Generation Module."};

inline constexpr const char* kSaveDialogTitle = "Select file to save key in";

inline constexpr const char* kNoteOnPaper =
    "NOTE: Direct printing of keys in Windows is not safe. Windows creates temporary files in which the printed "
    "content is saved. Then the files are erased but not wiped. As a result the printed content remains on the hard "
    "drive in undefined location. A safe method of storing key on a sheet of paper is writing it - e.g. with a pen.";
inline constexpr const char* kNoteOnFloppies =
    "NOTE: Storing keys on floppy disks is risky. Floppy disks fail often, and a single damaged sector can make a "
    "key file unreadable. Save at least 5 copies of the key with at least 50 KB of space between them, and save "
    "with header: the copies then lie apart on the disk, and a copy whose file name was lost can still be found by "
    "its header.";
inline constexpr const char* kNoteOnHardDisks =
    "NOTE: Keys are stored as text files so that their processing is easy. Storing key files on hard disks on the "
    "same computer where the encrypted archives are stored is not safe. We recommend to store keys on removable "
    "devices (Pen-Drives, CD, DVD, floppies, etc.) and treat saving key files on local hard drives as a temporary "
    "operation, which will enable copying the key files to removable drives (e.g. CD/DVD), after which the key "
    "files should be wiped from the hard drive. ZORV Data Security remembers keys saved on local hard drives (in "
    "SAVED-KEYS.TXT file) and at application start it proposes to wipe them.";

} // namespace zorv::keygentext
