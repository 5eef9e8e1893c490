#pragma once

namespace zorv {

// Qt hands a finished print job to the system's print service and drops the service's
// answer, so a queue that is gone, stopped taking jobs or cannot be reached would look like a
// printed page. This reads that answer back; call it right after the job's painter has ended,
// on the same thread.
bool printServiceTookLastJob();

} // namespace zorv
