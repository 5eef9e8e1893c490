/*
 * Builds the texts shown when a header or file-name-block authenticates but holds values no writer
 * makes. Each text joins the archive's name, the impossible value or fault, and a closing
 * sentence.
 */
#include "archive/DamageMessages.h"

namespace zorv {

namespace {

std::string headerValue(const HeaderDamage& damage)
{
    // Any field other than VolumeCount is taken as the maximum file size; for example, a volume
    // count of 0 gives "an impossible number of volumes (0)".
    if (damage.field == ImpossibleHeaderField::VolumeCount)
        return "an impossible number of volumes (" + std::to_string(damage.value) + ")";
    return "an impossible maximum size of single file of archive (" + std::to_string(damage.value) + ")";
}

std::string nameBlockFault(const NameBlockDamage& damage)
{
    // When both are set, the overrun is reported in place of the kind.
    if (damage.recordsOverrun)
        return "its last entry runs past the end of the block";
    return "it holds an entry of impossible kind " + std::to_string(damage.impossibleKind);
}

} // namespace

std::string HeaderDamageText(const std::string& archive, const HeaderDamage& damage, const std::string& tail)
{
    return "Header of archive " + archive + " is damaged: it decrypts correctly but gives " + headerValue(damage) +
           tail;
}

std::string NameBlockDamageText(const std::string& archive, const NameBlockDamage& damage)
{
    return "File-name-block of archive " + archive + " is damaged: it decrypts correctly but " +
           nameBlockFault(damage) + ". Archive cannot be open";
}

std::string NameBlockOneCopyDamageText(const std::string& archive, const NameBlockDamage& damage)
{
    return "One of the two copies of file-name-block of archive " + archive +
           " is damaged: it decrypts correctly but " + nameBlockFault(damage) +
           ". Archive could be open only thanks to the second copy of the block";
}

} // namespace zorv
