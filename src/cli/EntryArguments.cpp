/*
 * Turns ENTRY arguments into stored entry names, matching them byte for byte or, with --escaped,
 * in the escaped form that list prints.
 */
#include "cli/EntryArguments.h"

#include "cli/Command.h"
#include "cli/CommandSupport.h"
#include "interaction/PrintableText.h"
#include "operations/EntryMarking.h"

namespace zorv::cli {

namespace {

// One name serves both as the option's long name and as the key asked of the parsed arguments, so
// the two cannot drift apart.
constexpr const char* kEscaped = "escaped";

std::string shown(const std::string& name)
{
    return EscapeStoredName(name);
}

} // namespace

OptionSpec EscapedOptionSpec()
{
    return {0, kEscaped, false, "",
            "ENTRY arguments are written as list prints names (\\xHH for the byte HH); without it they are matched "
            "byte for byte"};
}

std::optional<int> resolveEntryArguments(CommandContext& context, const EntryList& list,
                                         const std::vector<std::string>& arguments,
                                         std::vector<std::string>& storedNames)
{
    const EntryNameForm form = context.args.has(kEscaped) ? EntryNameForm::Escaped : EntryNameForm::Stored;
    for (const std::string& argument : arguments) {
        const std::vector<std::string> found = StoredNamesFor(list, argument, form);
        // Only the first two matches are named, however many there are.
        if (found.size() > 1)
            return reportUsage(context, "ENTRY " + shown(argument) + " names two entries, " + shown(found[0]) +
                                            " and " + shown(found[1]) +
                                            ": give the folder's name with its separator at the end");
        if (found.empty()) {
            std::string message = "no entry " + shown(argument) + " in the archive";
            // A failed byte-for-byte match is tried again in escaped form, and the message offers
            // --escaped only when that would have found something.
            if (form == EntryNameForm::Stored && !StoredNamesFor(list, argument, EntryNameForm::Escaped).empty())
                message += " (to give a name as list prints it, add --escaped)";
            return reportFailure(context, message);
        }
        // An argument given twice adds its name twice. After an early return, storedNames still
        // holds the names resolved before the failing argument.
        storedNames.push_back(found.front());
    }
    return std::nullopt;
}

} // namespace zorv::cli
