#pragma once
// The layer check. A rules file says, for each folder of src/ and tools/, the folders whose
// headers its code may include; the check reads every source and header below those two folders
// and reports each include that goes anywhere else.
//
// Rules file: one rule a line, "<folder> [<folder> …] -> [<folder> …]": the folders on the left
// may include the headers of the folders on the right and, in turn, what those may include; a
// folder may always include its own headers. Folders are named as includes write them: "core"
// is src/core, "core/forms" src/core/forms, "tools/gen" tools/gen. A file belongs to the nearest
// folder above it that a rule names. "#" starts a comment.

#include <filesystem>
#include <string>
#include <vector>

namespace zk::layers {

inline constexpr const char* kRulesFile = "cmake/layers.txt";

// Every problem found in the project at `projectDir`, one message each
// ("src/import/x.cpp:6: import includes app/y.h, but app is not below import"); empty when the
// rules hold. Problems of the rules file itself (a bad line, an unknown folder, a cycle) are
// reported too, as is a source whose folder no rule names.
std::vector<std::string> CheckLayers(const std::filesystem::path& projectDir);

}  // namespace zk::layers
