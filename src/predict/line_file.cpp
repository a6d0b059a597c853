#include "predict/line_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/data_file.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"

namespace zk {

namespace {

// The whole file, nullopt when it is missing; read as a DataFile, so that a FileReadLog lists it
// among what the work read, and never out of a record cache (these files are written meanwhile).
std::optional<std::string> ReadFileWhole(const std::string& path) {
  DataFile f;
  if (!f.Open(path, FileAccess::Read)) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(f.Size()), '\0');
  bytes.resize(f.ReadInto(0, bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace

std::optional<std::vector<std::string>> ReadLineFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadFileWhole(path);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

std::vector<std::string> SplitLines(std::string_view rest) {
  std::vector<std::string> lines;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(rest);
      break;
    }
    lines.emplace_back(rest.substr(0, end));
    std::size_t next = end + 1;
    if (rest[end] == '\r' && next < rest.size() && rest[next] == '\n') ++next;
    rest.remove_prefix(next);
  }
  return lines;
}

void WriteBytesFile(const std::string& path, std::string_view bytes) {
  // A file that holds these bytes already stays as it is: a prediction made again writes (and
  // flushes to disk) nothing.
  if (const std::optional<std::string> old = ReadFileWhole(path); old && *old == bytes) return;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    std::error_code ec;
    std::filesystem::create_directories(ToFsPath(path.substr(0, slash)), ec);
    if (ec) throw FileError(ec.value(), "cannot create the folder of " + path);
  }
  std::string error;
  if (!WriteFileAtomically(path, bytes, &error)) throw FileError(EIO, error);
}

void WriteLineFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteBytesFile(path, bytes);
}

std::string SetLineFileAside(const std::string& path) {
  const std::string aside = path + ".damaged";
  std::error_code ec;
  std::filesystem::rename(ToFsPath(path), ToFsPath(aside), ec);
  return ec ? std::string() : aside;
}

void DeleteLineFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(ToFsPath(path), ec);
}

}  // namespace zk
