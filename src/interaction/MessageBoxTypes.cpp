/*
 * Maps button bits and message kinds to their display text. It also decides how a box behaves when
 * nobody answers it: whether Escape may close it, and which offered button is the most cautious.
 */
#include "interaction/MessageBoxTypes.h"

namespace zorv {

const char* ButtonCaption(Button button)
{
    switch (button) {
    case kButtonOk:
        return "OK";
    case kButtonYes:
        return "Yes";
    case kButtonNo:
        return "No";
    case kButtonCancel:
        return "Cancel";
    case kButtonHelp:
        return "Help";
    case kButtonRetry:
        return "Retry";
    case kButtonYesToAll:
        return "Yes to All";
    case kButtonNoToAll:
        return "No to All";
    case kButtonBreak:
        return "Break";
    case kButtonContinue:
        return "Continue";
    case kButtonIgnore:
        return "Ignore";
    }
    // An argument that is not exactly one Button bit, such as a sum of bits, gets an empty
    // caption.
    return "";
}

const char* MessageKindTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return "Error";
    case MessageKind::Caution:
        return "Caution";
    case MessageKind::Information:
        return "Information";
    case MessageKind::Question:
        return "Question";
    }
    return "";
}

bool MessageBoxCanBeDismissed(int buttons)
{
    return (buttons & kButtonCancel) != 0 || buttons == kButtonOk;
}

int CautiousAnswer(int buttons)
{
    // For example, Yes|No|Cancel gives Cancel, Yes|No gives No, and Ok|Retry gives Retry, the
    // first of them in display order.
    for (const int preferred : {kButtonCancel, kButtonBreak, kButtonNo}) {
        if ((buttons & preferred) != 0)
            return preferred;
    }
    for (const Button button : kButtonDisplayOrder) {
        if ((buttons & button) != 0)
            return button;
    }
    // Reached only when buttons holds none of the known bits, for example 0.
    return kButtonCancel;
}

} // namespace zorv
