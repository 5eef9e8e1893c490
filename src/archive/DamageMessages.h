#pragma once

#include <string>

#include "archive/ArchiveHeader.h"
#include "archive/NameBlockReader.h"

namespace zorv {

// The texts for archives whose MACs hold but whose structures no writer makes: the key
// was right, so they say that the archive is damaged and what in it is impossible,
// instead of blaming the key.

// Both header copies: tail is the closing sentence (". Archive cannot be open", ...).
std::string HeaderDamageText(const std::string& archive, const HeaderDamage& damage, const std::string& tail);

// No good copy of the file-name-block, one of them damaged in its records.
std::string NameBlockDamageText(const std::string& archive, const NameBlockDamage& damage);
// One copy damaged in its records, the other good: the archive opens from that one.
std::string NameBlockOneCopyDamageText(const std::string& archive, const NameBlockDamage& damage);

} // namespace zorv
