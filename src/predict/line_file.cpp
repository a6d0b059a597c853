#include "predict/line_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/data_file.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"

namespace zk {

std::optional<std::vector<std::string>> ReadLineFile(const std::string& path) {
  WholeFile file = ReadWholeFile(path);
  if (file.missing) return std::nullopt;
  if (!file.error.empty()) throw FileError(EIO, file.error);
  return SplitLines(file.bytes);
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
  if (const WholeFile old = ReadWholeFile(path, bytes.size());
      !old.missing && !old.truncated && old.error.empty() && old.bytes == bytes)
    return;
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
