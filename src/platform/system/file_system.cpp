/*
 * Maps the program's CP932 paths onto disk names and back, and answers questions about files on
 * disk: whether they exist, how much space is free and what version they are at. A version is a
 * snapshot of stat fields. FileVersions records the versions of a list of paths once, and
 * Unchanged later compares them afresh. It folds missing files into their folders and reads files
 * that share a folder through one open folder handle. PrivateFolder makes a uniquely named folder
 * and removes it, with everything in it, when destroyed.
 */
#include "platform/system/file_system.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/system/read_log.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"

namespace zk {

namespace fs = std::filesystem;

DiskPath ToFsPath(std::string_view cp932Path, bool* invalid) {
  return DiskPath(fs::path(Cp932ToUtf8(cp932Path, invalid)));
}

std::string ToDiskName(std::string_view cp932Path) { return Cp932ToUtf8(cp932Path); }

DiskPath DiskPath::operator/(std::string_view cp932Part) const {
  return DiskPath(path_ / ToFsPath(cp932Part).path_);
}

std::string FromFsPath(const DiskPath& fsPath, bool* lossy) {
  bool bad = false;
  std::string cp932 = Utf8ToCp932(fsPath.native(), &bad);
  // A name can convert without error and still come back different (a Unicode twin of a
  // CP932 character, which the program could not open under the converted name).
  if (!bad && Cp932ToUtf8(cp932) != fsPath.native()) bad = true;
  // lossy is only ever set, never cleared, so the caller must start it at false.
  if (bad && lossy) *lossy = true;
  return cp932;
}

bool FileExists(std::string_view cp932Path) {
  if (cp932Path.empty()) return false;  // no file named: nothing looked at
  std::error_code ec;
  if (fs::is_regular_file(ToFsPath(cp932Path), ec)) return true;
  // Only a named path that is not a regular file is noted as missing, and that includes a folder
  // of that name.
  FileReadLog::NoteMissing(std::string(cp932Path));
  return false;
}

FileVersion VersionOfStat(const struct stat& st) {
  FileVersion v;
  v.exists = true;
  v.device = static_cast<std::uint64_t>(st.st_dev);
  v.inode = static_cast<std::uint64_t>(st.st_ino);
  v.size = static_cast<std::int64_t>(st.st_size);
  // Times are kept as nanoseconds since the epoch: seconds times 1000000000 plus the nanosecond
  // part.
  v.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  v.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return v;
}

FileVersion VersionOf(const DiskPath& path) {
  struct stat st {};
  // An empty path or a failed stat gives a default version, which the callers here treat as
  // missing.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return VersionOfStat(st);
}

FileVersions::FileVersions(std::vector<std::string> paths, std::int64_t startedNs,
                           const std::function<bool(const std::string&)>& knownMissing) {
  // Sorted and deduplicated so that each path is looked at only once.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  for (const std::string& p : paths) {
    DiskPath disk = ToFsPath(p);
    FileVersion v;
    // A path that knownMissing reports is neither looked at nor noted; its folder stands for it.
    if (!(knownMissing && knownMissing(p))) {
      v = VersionOf(disk);
      if (!v.exists) FileReadLog::NoteMissing(p);
    }
    if (!v.exists) {
      // For a missing file, its folder's version is kept instead, so a file that appears there
      // later shows up as a change of the folder.
      disk = DiskPath::FromNative(disk.path().parent_path());
      // The folder of several missing files is looked at once.
      if (std::any_of(files_.begin(), files_.end(), [&](const File& f) { return f.path == disk; })) continue;
      v = VersionOf(disk);
    }
    if (std::none_of(files_.begin(), files_.end(), [&](const File& f) { return f.path == disk; })) {
      files_.push_back({std::move(disk), v, 0, {}});
    }
  }
  // Files of a folder that holds several are looked at later from the folder, opened once.
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const std::filesystem::path folder = files_[i].path.path().parent_path();
    const auto same = [&](const File& f) { return f.path.path().parent_path() == folder; };
    // A group is made only when at least two still-ungrouped files from i on share i's folder.
    // Group numbers are an index into folders_ plus one, and 0 means no group.
    if (files_[i].group != 0 || std::count_if(files_.begin() + static_cast<std::ptrdiff_t>(i), files_.end(), same) < 2) {
      continue;
    }
    folders_.push_back(DiskPath::FromNative(folder));
    for (std::size_t k = i; k < files_.size(); ++k) {
      if (files_[k].group == 0 && same(files_[k])) {
        files_[k].group = folders_.size();
        files_[k].name = files_[k].path.path().filename().native();
      }
    }
  }
  // trusted_ holds only when every recorded modification time is older than kRecentNs before
  // startedNs.
  const std::int64_t recent = startedNs - kRecentNs;
  trusted_ = std::none_of(files_.begin(), files_.end(), [&](const File& f) { return f.version.modified >= recent; });
}

bool FileVersions::Unchanged() const {
  std::vector<int> opened(folders_.size(), -2);  // -2 not opened yet, -1 missing
  // Closes every opened folder on each return, including the early return at the first difference.
  struct CloseAll {
    std::vector<int>& fds;
    ~CloseAll() {
      for (int fd : fds) {
        if (fd >= 0) ::close(fd);
      }
    }
  } closer{opened};
  for (const File& f : files_) {
    FileVersion now;
    int folder = -1;
    if (f.group != 0) {
      int& fd = opened[f.group - 1];
      // Each folder is opened at most once, when its first file is checked. A failed open leaves
      // -1, and that folder's files are then looked at by full path.
      if (fd == -2) fd = ::open(folders_[f.group - 1].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      folder = fd;
    }
    if (folder >= 0) {
      struct stat st {};
      // When fstatat fails, now stays default and matches only a file recorded as missing.
      if (::fstatat(folder, f.name.c_str(), &st, 0) == 0) now = VersionOfStat(st);
    } else {
      now = VersionOf(f.path);
    }
    if (!(now == f.version)) return false;
  }
  return true;
}

std::int64_t FileVersions::NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool FolderExists(std::string_view cp932Path) {
  std::error_code ec;
  return !cp932Path.empty() && fs::is_directory(ToFsPath(cp932Path), ec);
}

std::optional<uint64_t> FreeDiskBytes(std::string_view cp932Folder) {
  if (const auto& free = SystemGlobals().freeDiskBytes) return free;
  struct statvfs st {};
  if (cp932Folder.empty() || statvfs(ToFsPath(cp932Folder).c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

PrivateFolder::PrivateFolder(std::string_view cp932Base, std::string_view prefix) {
  std::error_code ec;
  const std::filesystem::path base =
      cp932Base.empty() ? std::filesystem::temp_directory_path(ec) : ToFsPath(cp932Base).path();
  std::filesystem::create_directories(base, ec);
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the XXXXXX and creates the folder. When it fails, path_ stays empty and the
  // destructor removes nothing.
  if (const char* made = mkdtemp(pattern.data())) path_ = made;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string PrivateFolder::program() const { return FromFsPath(DiskPath::FromNative(path_)); }

}  // namespace zk
