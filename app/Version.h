#pragma once

namespace furrow {
// The program's name and version, as `furrow --version` prints it.
const char* versionText();
}  // namespace furrow
