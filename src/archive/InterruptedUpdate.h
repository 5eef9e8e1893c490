#pragma once

#include <optional>
#include <string>

#include "interaction/Interaction.h"

namespace zorv {

// An update under an archive's own name that has more than one volume (or a file system
// without second names) renames the old volumes to their "~" names, the main file first,
// and then the new ones from their "~~" names, the main file last. Stopped in between (the
// program was killed, the system went down), it leaves no main file under the archive's
// name, the archive from before the update under "~" and the updated one, verified before
// any rename, under "~~" (some of its volumes perhaps already renamed).
struct InterruptedUpdate {
    std::string name;    // the archive's name, under which there is no file
    std::string saved;   // the archive from before the update
    std::string updated; // the updated archive
};

// What stands in place of an archive name that has no file: both leftovers of an update
// of it, or nothing.
std::optional<InterruptedUpdate> FindInterruptedUpdate(const std::string& name);

// What was found and which file to use, in one sentence.
std::string DescribeInterruptedUpdate(const InterruptedUpdate& found);

// Says what was found and which file to use. With offerPutBack the user is asked whether
// the updated archive is to get the archive's name back, and it is renamed on Yes (true
// then: the archive can be opened under its name); otherwise the finding is reported as an
// error. False whenever the archive is still missing.
bool ReportInterruptedUpdate(Interaction& interaction, const InterruptedUpdate& found, bool offerPutBack);

} // namespace zorv
