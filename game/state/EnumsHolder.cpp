/*
 * Creates the one EnumsHolder on the first call of instance() and registers its type.
 */
#include "game/state/EnumsHolder.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

std::unique_ptr<EnumsHolder> EnumsHolder::_enumsHolder;

EnumsHolder& EnumsHolder::instance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!_enumsHolder) _enumsHolder.reset(new EnumsHolder());
    return *_enumsHolder;
}

void EnumsHolder::reflect(TypeRegistry& r) { r.object<EnumsHolder>("EnumsHolder"); }

}  // namespace furrow
