#pragma once
// Program paths and file-system paths.
//
// The rule: a path in the program is CP932 text with "/" between its parts; on disk names
// are UTF-8. ToFsPath converts the whole text CP932 -> UTF-8, FromFsPath the other way. No
// other change is made ("/" cannot be the second byte of a CP932 character, so splitting a
// CP932 path on "/" is safe). A file-system name that CP932 cannot hold (characters outside
// CP932, bytes that are not UTF-8) does not survive the round trip: FromFsPath reports it,
// and code that lists folders passes such names over rather than use a wrong path.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// The file-system path of a CP932 program path; *invalid set when it held non-CP932 bytes.
std::filesystem::path ToFsPath(std::string_view cp932Path, bool* invalid = nullptr);

// The CP932 program path of a file-system path; *lossy set when it does not convert back.
std::string FromFsPath(const std::filesystem::path& fsPath, bool* lossy = nullptr);

// True when the CP932 path names an existing regular file (symbolic links followed).
bool FileExists(std::string_view cp932Path);

// True when the CP932 path names an existing folder (symbolic links followed).
bool FolderExists(std::string_view cp932Path);

// Bytes free to this user on the file system holding the folder; nullopt when unknown.
std::optional<uint64_t> FreeDiskBytes(std::string_view cp932Folder);

}  // namespace zk
