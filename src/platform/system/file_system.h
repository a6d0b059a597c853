#pragma once
// Program paths and file-system paths.
//
// The rule: a path in the program is CP932 text with "/" between its parts; on disk names
// are UTF-8. ToFsPath converts the whole text CP932 -> UTF-8, FromFsPath the other way. No
// other change is made ("/" cannot be the second byte of a CP932 character, so splitting a
// CP932 path on "/" is safe). A file-system name that CP932 cannot hold (characters outside
// CP932, bytes that are not UTF-8) does not survive the round trip: FromFsPath reports it,
// and code that lists folders passes such names over rather than use a wrong path. Names on
// disk have their own type (DiskPath), so the compiler refuses to mix the two.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct stat;

namespace zk {

// A name on disk (UTF-8), a type of its own so that a CP932 program path can never be handed
// where a name on disk is expected: the only way from a program text to one is ToFsPath. It
// reads as a std::filesystem::path for the file-system calls.
class DiskPath {
 public:
  DiskPath() = default;
  // A path the system gave in its own form (a folder listing, the command line, a temporary
  // folder), never a program text; only a std::filesystem::path is taken.
  static DiskPath FromNative(std::filesystem::path native) { return DiskPath(std::move(native)); }
  template <class T>
  static DiskPath FromNative(const T&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }  // NOLINT: reading is safe
  const std::string& native() const { return path_.native(); }
  std::string string() const { return path_.string(); }
  const char* c_str() const { return path_.c_str(); }
  bool empty() const { return path_.empty(); }
  // The path with CP932 program names appended ("a/b" adds two parts), converted as ToFsPath does.
  DiskPath operator/(std::string_view cp932Part) const;
  bool operator==(const DiskPath&) const = default;

 private:
  explicit DiskPath(std::filesystem::path p) : path_(std::move(p)) {}
  friend DiskPath ToFsPath(std::string_view cp932Path, bool* invalid);
  std::filesystem::path path_;
};

// The name on disk of a CP932 program path; *invalid set when it held non-CP932 bytes.
DiskPath ToFsPath(std::string_view cp932Path, bool* invalid = nullptr);
// The same name as the text the system's own calls (open) take: ToFsPath(cp932Path).native()
// without building a std::filesystem::path, for the program's file classes, which open thousands
// of small files.
std::string ToDiskName(std::string_view cp932Path);

// The CP932 program path of a file-system path; *lossy set when it does not convert back.
std::string FromFsPath(const DiskPath& fsPath, bool* lossy = nullptr);

// True when the CP932 path names an existing regular file (symbolic links followed).
bool FileExists(std::string_view cp932Path);

// What a file or folder on disk is now, to tell later whether it has changed: missing, or its
// identity, size and times of change (a folder's change with every file made, renamed or
// removed in it). Symbolic links are followed.
struct FileVersion {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modified = 0, changed = 0;  // times in nanoseconds
  bool operator==(const FileVersion&) const = default;
};
FileVersion VersionOf(const DiskPath& path);
// The version an open file's fstat gave.
FileVersion VersionOfStat(const struct stat& st);

// The versions of the files an answer was worked out from, to tell later whether it still
// holds: a missing file stands for its folder, where it would appear. Finding out takes a look
// at each file, not a read. File times are kept in coarse steps, so versions of files changed
// shortly before the work began are not to be trusted (Trusted false): a change made in the
// same step would not show.
class FileVersions {
 public:
  FileVersions() = default;
  // The CP932 paths' versions now; startedNs: when the work that looked into them began
  // (NowNanoseconds()). A path for which knownMissing says true is taken as missing without a
  // look (the caller knows it cannot have appeared since it was found missing): its folder alone
  // is looked at.
  FileVersions(std::vector<std::string> paths, std::int64_t startedNs,
               const std::function<bool(const std::string&)>& knownMissing = {});
  bool Trusted() const { return trusted_; }
  // True while every file is as it was.
  bool Unchanged() const;
  static std::int64_t NowNanoseconds();

 private:
  static constexpr std::int64_t kRecentNs = 100'000'000;  // a change this close is too recent
  struct File {
    DiskPath path;
    FileVersion version;
    std::size_t group = 0;  // 1 + its index in folders_, 0 when looked at by its whole path
    std::string name;       // its name in that folder
  };
  std::vector<File> files_;
  std::vector<DiskPath> folders_;  // folders holding several of the files
  bool trusted_ = false;
};

// Answers worked out from files, each kept with the versions of the files it came from and
// given again while none of them has changed; all are forgotten when `most` are known.
template <class T>
class FileBoundAnswers {
 public:
  explicit FileBoundAnswers(std::size_t most) : most_(most) {}
  // The answer kept for key while its files are unchanged, else nullptr.
  const T* Find(const std::string& key) const {
    const auto it = known_.find(key);
    return it != known_.end() && it->second.files.Unchanged() ? &it->second.value : nullptr;
  }
  // Keeps value for key when its files can be trusted, else forgets key.
  void Keep(std::string key, T value, FileVersions files) {
    if (!files.Trusted()) {
      known_.erase(key);
      return;
    }
    if (known_.size() >= most_) known_.clear();
    known_[std::move(key)] = {std::move(value), std::move(files)};
  }
  void Reset() { known_.clear(); }

 private:
  struct Known {
    T value;
    FileVersions files;
  };
  std::size_t most_;
  std::unordered_map<std::string, Known> known_;
};

// True when the CP932 path names an existing folder (symbolic links followed).
bool FolderExists(std::string_view cp932Path);

// A folder of its own (made with mkdtemp, so no other process shares it) under base, a CP932
// folder (the system's temporary folder when empty), created when missing; removed with its
// contents when the object goes.
class PrivateFolder {
 public:
  PrivateFolder(std::string_view cp932Base, std::string_view prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  // The folder as a CP932 program path.
  std::string program() const;
  std::filesystem::path entry(std::string_view name) const { return path_ / std::string(name); }

 private:
  std::filesystem::path path_;
};

// Bytes free to this user on the file system holding the folder; nullopt when unknown.
std::optional<uint64_t> FreeDiskBytes(std::string_view cp932Folder);

}  // namespace zk
