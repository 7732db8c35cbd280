/*
 * Looks a value up in a name table: 5 in screenTypeNames has no row, giving "5".
 */
#include "game/state/GameplayEnums.h"

namespace furrow {

std::string enumeratorName(std::span<const EnumeratorName> names, std::int32_t value) {
    for (const EnumeratorName& n : names)
        if (n.value == value) return n.name;
    return std::to_string(value);
}

}  // namespace furrow
