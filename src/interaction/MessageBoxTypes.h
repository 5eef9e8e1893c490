#pragma once

#include <array>
#include <string>

namespace zorv {

// Message box buttons; a caller passes the sum of the bits it offers and gets back
// the bit of the button that was pressed.
enum Button : int {
    kButtonOk = 1,
    kButtonYes = 2,
    kButtonNo = 4,
    kButtonCancel = 8,
    kButtonHelp = 0x10,
    kButtonRetry = 0x20,
    kButtonYesToAll = 0x40,
    kButtonNoToAll = 0x80,
    kButtonBreak = 0x100,
    kButtonContinue = 0x200,
    kButtonIgnore = 0x400,
};

enum class MessageKind : int { Error = 1, Caution = 2, Information = 3, Question = 4 };

// Left-to-right order in which offered buttons appear; the first one offered gets the focus.
inline constexpr std::array<Button, 11> kButtonDisplayOrder = {
    kButtonRetry,   kButtonContinue, kButtonOk,     kButtonYes,    kButtonYesToAll, kButtonNo,
    kButtonNoToAll, kButtonBreak,    kButtonIgnore, kButtonCancel, kButtonHelp,
};

const char* ButtonCaption(Button button);
// Window title of a kind: "Error", "Caution", "Information" or "Question".
const char* MessageKindTitle(MessageKind kind);

// Escape and the window's close button answer Cancel only when Cancel is offered or
// OK is the only button; otherwise the box waits for a button.
bool MessageBoxCanBeDismissed(int buttons);

// The most cautious answer among the offered buttons: Cancel, else Break, else No,
// else the first offered button in display order. What a question gets when nobody
// is there to answer it.
int CautiousAnswer(int buttons);

} // namespace zorv
