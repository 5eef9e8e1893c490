/*
 * Builds the texts the key functions show: message-box texts for a missing, generated, joined or
 * loaded key, the status lines over the key field, and the key size label. Sizes arrive in bytes
 * and are shown in bits by multiplying by 8, so 16 bytes reads "128 bits". Three helpers in the
 * unnamed namespace build the shared pieces: the "Key N" prefix and the bracketed size or entropy
 * parts. Every status function starts from that prefix.
 */
#include "keys/KeyMessages.h"

namespace zorv::keytext {

namespace {

// Common prefix of every status line; keyNumber 3 gives "Key 3".
std::string key(std::uint32_t keyNumber)
{
    return "Key " + std::to_string(keyNumber);
}

// Yields only the closing part of a bracket, ending in "]", so the caller must write the opening
// "[" itself; 16 bytes and 22 characters give "128 bits / 22 characters]".
std::string sizeAndLength(unsigned keySizeBytes, unsigned keyTextLength)
{
    return std::to_string(keySizeBytes * 8) + " bits / " + std::to_string(keyTextLength) + " characters]";
}

// Unlike sizeAndLength, this carries its own leading " [about" and closing "]", so callers append
// it straight after the prefix; 8 bytes and 30 characters give " [about 64 bits of entropy / 30
// characters]".
std::string entropyAndLength(unsigned estimateBytes, std::size_t textLength)
{
    return " [about " + std::to_string(estimateBytes * 8) + " bits of entropy / " + std::to_string(textLength) +
           " characters]";
}

} // namespace

std::string noKeyForTextMessage()
{
    // The program name comes from kProgramName, so this text and noKeyForFilesMessage name the
    // same program.
    return "Please input key. Press \"Generate key\" in \"Key generation\" tab. To abort inputting key, press Ignore "
           "and data will be encrypted with a CONSTANT key. ENCRYPTING WITH A CONSTANT KEY GIVES NO CRYPTOGRAPHIC "
           "SECURITY. Data encrypted with a constatnt key can be decrypted by anybody using " +
           std::string(kProgramName) + ", without inputting key";
}

std::string noKeyForFilesMessage()
{
    return "No key was input - files will be encrypted with a constant key. ENCRYPTING WITH A CONSTANT KEY GIVES NO "
           "CRYPTOGRAPHIC SECURITY. It can however be useful e.g. if you only compress files (anybody using " +
           std::string(kProgramName) + " will be able to decrypt archive without inputting key)";
}

std::string keyGeneratedMessage(unsigned keySizeBytes)
{
    // keySizeBytes 32 gives "256-bit key successfully generated. ...".
    return std::to_string(keySizeBytes * 8) + "-bit key successfully generated. Save key in file or write it on paper";
}

std::string keysJoinedMessage(std::uint32_t joinedKeys, unsigned joinedSizeBytes)
{
    // The count and the size are independent inputs; 3 keys and 64 bytes give "3 keys were joined
    // into 512-bit accumulated key...".
    return std::to_string(joinedKeys) + " keys were joined into " + std::to_string(joinedSizeBytes * 8) +
           "-bit accumulated key. Save accumulated key in file or write it on paper and use the accumulated key for "
           "encryption/decryption";
}

std::string keyLoadedMessage(std::string_view fileName)
{
    return "Key successfully loaded from file " + std::string(fileName) +
           ". Save key in another file or write it on paper if necessary";
}

std::string noDataStatus(std::uint32_t keyNumber)
{
    return key(keyNumber) + " -- No data";
}

std::string keyNumberStatus(std::uint32_t keyNumber)
{
    return key(keyNumber);
}

std::string generatingStatus(std::uint32_t keyNumber, unsigned keySizeBytes, unsigned keyTextLength)
{
    // generatingStatus(2, 16, 22) traces to "Key 2  [128 bits / 22 characters]  --  Generating";
    // generatedStatus differs only in its last word.
    return key(keyNumber) + "  [" + sizeAndLength(keySizeBytes, keyTextLength) + "  --  Generating";
}

std::string generatedStatus(std::uint32_t keyNumber, unsigned keySizeBytes, unsigned keyTextLength)
{
    return key(keyNumber) + "  [" + sizeAndLength(keySizeBytes, keyTextLength) + "  --  Generated";
}

std::string firstInputStatus(std::uint32_t keyNumber)
{
    return key(keyNumber) + "  --  First input";
}

std::string singleInputStatus(std::uint32_t keyNumber)
{
    return key(keyNumber) + "  --  Single input";
}

std::string secondInputStatus(std::uint32_t keyNumber)
{
    return key(keyNumber) + "  --  Second input";
}

std::string enteredStatus(std::uint32_t keyNumber, unsigned estimateBytes, std::size_t textLength)
{
    // enteredStatus(1, 8, 30) gives "Key 1 [about 64 bits of entropy / 30 characters]  --
    // Entered"; loadedStatus differs only in its last word.
    return key(keyNumber) + entropyAndLength(estimateBytes, textLength) + "  --  Entered";
}

std::string loadedStatus(std::uint32_t keyNumber, unsigned estimateBytes, std::size_t textLength)
{
    return key(keyNumber) + entropyAndLength(estimateBytes, textLength) + "  --  Loaded";
}

std::string loadingStatus(std::uint32_t keyNumber)
{
    return key(keyNumber) + " -- Loading...";
}

std::string loadingFileStatus(std::uint32_t keyNumber, unsigned attempt)
{
    // attempt 1 gives "Key 2 -- Loading file No 1" for key 2.
    return key(keyNumber) + " -- Loading file No " + std::to_string(attempt);
}

std::string loadingErrorsStatus(std::uint32_t keyNumber)
{
    return key(keyNumber) + " -- Errors in loading";
}

std::string joinedStatus(std::uint32_t keyNumber, unsigned keySizeBytes, unsigned keyTextLength)
{
    // keyNumber fills both the key number and the count of joined keys, and only one space
    // precedes "[": with 3 and 64 bytes and 100 characters this gives "Key 3 [512 bits / 100
    // characters]  --  Joining of 3 keys".
    return key(keyNumber) + " [" + sizeAndLength(keySizeBytes, keyTextLength) + "  --  Joining of " +
           std::to_string(keyNumber) + " keys";
}

std::string keySizeLabel(unsigned keySizeBytes)
{
    // 16 bytes give "(128 bits)".
    return "(" + std::to_string(keySizeBytes * 8) + " bits)";
}

} // namespace zorv::keytext
