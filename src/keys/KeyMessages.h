#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

// The texts the key functions show, word for word.
namespace keytext {

inline constexpr std::string_view kProgramName = "ZORV Data Security";

inline constexpr std::string_view kIdenticalKeys =
    "Input keys are likely identical, which would cause a drastic fall in security level. Please input different "
    "keys";
inline constexpr std::string_view kKeysDifferent = "Keys are different. Please re-input them";
inline constexpr std::string_view kKeyTyped =
    "Key successfully input from keyboard. Save key in file or write it on paper if necessary";
inline constexpr std::string_view kJoinNeedsTwoKeys =
    "\"Join keys\" function can be used only when at least 2 keys are input";
inline constexpr std::string_view kMemoryAllocationError = "Memory allocation error. Operation aborted";

// Finish with no key, when the module encrypts a text (Caution; OK, Cancel, Ignore).
std::string noKeyForTextMessage();
// Finish with no key, when the module encrypts files (Caution; OK, Cancel).
std::string noKeyForFilesMessage();
// A mouse key is complete (Information, OK).
std::string keyGeneratedMessage(unsigned keySizeBytes);
// Join keys is done (Information, OK).
std::string keysJoinedMessage(std::uint32_t joinedKeys, unsigned joinedSizeBytes);
// A key was loaded from a key file in the module (Information, OK).
std::string keyLoadedMessage(std::string_view fileName);

// The status line over the key field.
std::string noDataStatus(std::uint32_t keyNumber);    // "Key N -- No data"
std::string keyNumberStatus(std::uint32_t keyNumber); // "Key N"
std::string generatingStatus(std::uint32_t keyNumber, unsigned keySizeBytes, unsigned keyTextLength);
std::string generatedStatus(std::uint32_t keyNumber, unsigned keySizeBytes, unsigned keyTextLength);
std::string firstInputStatus(std::uint32_t keyNumber);
std::string singleInputStatus(std::uint32_t keyNumber);
std::string secondInputStatus(std::uint32_t keyNumber);
std::string enteredStatus(std::uint32_t keyNumber, unsigned estimateBytes, std::size_t textLength);
std::string loadedStatus(std::uint32_t keyNumber, unsigned estimateBytes, std::size_t textLength);
std::string loadingStatus(std::uint32_t keyNumber);
std::string loadingFileStatus(std::uint32_t keyNumber, unsigned attempt);
std::string loadingErrorsStatus(std::uint32_t keyNumber);
std::string joinedStatus(std::uint32_t keyNumber, unsigned keySizeBytes, unsigned keyTextLength);

// The label beside the key size field: "(128 bits)".
std::string keySizeLabel(unsigned keySizeBytes);

} // namespace keytext

} // namespace zorv
