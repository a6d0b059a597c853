#include "platform/jvlink/local_jvlink.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxVersionBytes = 16;

}  // namespace

LocalJVLink::LocalJVLink(DiskPath serviceFolder) : folder_(std::move(serviceFolder)) {}

bool LocalJVLink::ServicePresent(const DiskPath& serviceFolder) {
  std::error_code ec;
  return !serviceFolder.empty() && fs::is_directory(serviceFolder, ec);
}

std::string LocalJVLink::LinkVersion() {
  std::ifstream in((folder_ / "version.txt").path(), std::ios::binary);
  std::string line;
  if (in) std::getline(in, line);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto first = std::find_if_not(line.begin(), line.end(), blank);
  auto last = std::find_if_not(line.rbegin(), line.rend(), blank).base();
  std::string version = first < last ? std::string(first, last) : std::string();
  if (version.empty()) return std::string(kDefaultVersion);
  return version.substr(0, kMaxVersionBytes);
}

std::string LocalJVLink::LinkSavePath() { return FromFsPath(folder_); }

int LocalJVLink::PrepareService() {
  return ServicePresent(folder_) ? kLinkOk : kLinkErrServiceMissing;
}

int LocalJVLink::ListSpecFiles(std::string_view spec, std::vector<std::string>& names) {
  if (!ServicePresent(folder_)) return kLinkErrServiceMissing;
  std::error_code ec;
  const DiskPath dir = folder_ / spec;
  fs::file_status status = fs::status(dir, ec);
  if (status.type() == fs::file_type::not_found) return kLinkOk;  // the service holds none
  if (ec || !fs::is_directory(status)) return kLinkErrInternal;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    bool lossy = false;  // a name the program could not open again is no file of the service
    std::string name = FromFsPath(DiskPath::FromNative(it->path().filename()), &lossy);
    if (!lossy && it->is_regular_file(typeError)) names.push_back(std::move(name));
  }
  return ec ? kLinkErrInternal : kLinkOk;
}

int LocalJVLink::BeginFile(std::string_view spec, std::string_view fileName) {
  return reader_.Open(folder_ / spec / fileName);
}

int LocalJVLink::NextRecord(std::string& record) { return reader_.Next(record); }

void LocalJVLink::EndFile() { reader_.Close(); }

int LocalJVLink::LinkDeleteFile(std::string_view fileName) {
  const std::vector<std::string>& files = OpenFiles();
  if (fileName.empty() || std::find(files.begin(), files.end(), fileName) == files.end()) {
    return kLinkNotDeleted;
  }
  const DiskPath path = folder_ / OpenSpec() / fileName;
  std::error_code ec;
  if (!fs::exists(path, ec)) return ec ? kLinkNotDeleted : kLinkOk;
  fs::rename(path, folder_ / OpenSpec() / (std::string(fileName) + std::string(kSetAsideSuffix)), ec);
  return ec ? kLinkNotDeleted : kLinkOk;
}

}  // namespace zk
