#pragma once
// Whole-file replacement that a crash cannot leave half written.

#include <string>
#include <string_view>

namespace zk {

// Writes bytes to a temporary file in the folder of path, flushes it to disk and renames it
// over path. On failure returns false with the reason in *error; the old file is then as it
// was and no temporary file is left behind. A replaced file keeps its permission bits.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace zk
