#pragma once
// Small text files of CP932 lines ending CR LF, read and written whole (the base-time files,
// the index cache).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The lines of the file without their line ends; nullopt when it is missing. Throws
// FileError when it exists but cannot be read.
std::optional<std::vector<std::string>> ReadLineFile(const std::string& path);
// The lines of a text without their line ends (CR LF, LF or a lone CR).
std::vector<std::string> SplitLines(std::string_view text);
// Replaces the file with the lines, CR LF after each, creating its folder with its parents;
// a file holding those bytes already is left untouched. Throws FileError when that fails.
void WriteLineFile(const std::string& path, const std::vector<std::string>& lines);
// Replaces the file with the bytes as they are, creating its folder likewise (or leaves it).
void WriteBytesFile(const std::string& path, std::string_view bytes);
// Renames the file to its name with ".damaged" added (replacing an older one), so that nothing
// writes over what it holds; returns that name, empty when the file could not be renamed.
std::string SetLineFileAside(const std::string& path);
// Deletes the file when it exists.
void DeleteLineFile(const std::string& path);

}  // namespace zk
