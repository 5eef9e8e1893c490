#include "ui/keys/PrintServiceAnswer.h"

#include <cups/cups.h>

namespace zorv {

bool printServiceTookLastJob()
{
    // The print service keeps the status of the last request per thread; every status up to
    // "events complete" is a success.
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace zorv
