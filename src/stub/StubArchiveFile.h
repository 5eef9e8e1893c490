#pragma once

namespace zorv::stub {

// The environment variable through which the launcher hands the programs it starts from
// memory the name of the archive file: their own /proc/self/exe is the memory they run from.
inline constexpr const char* kArchiveFileVariable = "ZORV_STUB_ARCHIVE";

// The descriptor on which the window program says that its window is up (one byte), so that
// the terminal program knows the window started; the variable holds its number.
inline constexpr const char* kWindowReadyVariable = "ZORV_STUB_WINDOW_READY";

} // namespace zorv::stub
