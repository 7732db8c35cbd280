/*
 * Supplies the name and version text as a static literal; callers must not free it.
 */
#include "app/Version.h"

namespace furrow {
const char* versionText() { return "furrow 0.1"; }
}  // namespace furrow
