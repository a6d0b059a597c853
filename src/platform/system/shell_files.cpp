/*
 * RunShellFileOperation checks the request, then walks the sources in order. It turns each into a
 * normalized absolute path with EntryPath, finds its target with TargetOf, and passes it to
 * CopyEntry, MoveEntry, DeleteEntry or a plain rename. Every entry reports into one Outcome, which
 * marks the result failed, lists each failed source and keeps only the first error text, so one
 * bad entry never stops the rest. Deletes test the roots that AddDeleteRoot stores in
 * SystemGlobals, and IsDeletable and ClearFolder use the same rule.
 */
#include "platform/system/shell_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/system/file_system.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The normal absolute form of a program path without a trailing "/"; nullopt when the path
// is empty, relative, not CP932 or names no entry ("/", "..").
std::optional<fs::path> EntryPath(const std::string& cp932) {
  bool invalid = false;
  fs::path p = ToFsPath(cp932, &invalid);
  if (invalid || !p.is_absolute()) return std::nullopt;
  p = p.lexically_normal();
  // lexically_normal keeps a trailing separator, so "/a/b/" has an empty filename and becomes
  // "/a/b" here; "/" has no relative path and is refused below, as is "/a/..", which normalizes to
  // "/".
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  if (!p.has_filename() || p.filename() == "." || p.filename() == "..") return std::nullopt;
  return p;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing; an error leaves a
  // status that tests false.
  return fs::exists(fs::symlink_status(p, ec));
}

bool IsRealDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

// True when inner lies strictly below outer (both in canonical form).
bool IsStrictlyInside(const fs::path& inner, const fs::path& outer) {
  // With outer "/r": inner "/r/a" matches every part of outer and has one left, so true; inner
  // "/r" has none left and "/s/a" stops early, so both give false.
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end() && i != inner.end();
}

// The path with its folder part resolved (symbolic links, "..") and its last name kept, so
// that a link is judged by where it lies, not by where it points.
std::optional<fs::path> ResolvedEntry(const fs::path& p) {
  std::error_code ec;
  fs::path parent = fs::canonical(p.parent_path(), ec);
  if (ec) return std::nullopt;
  return parent / p.filename();
}

bool IsDeletableFs(const fs::path& p) {
  std::optional<fs::path> entry = ResolvedEntry(p);
  if (!entry) return false;
  for (const std::string& root : SystemGlobals().deleteRoots) {
    std::error_code ec;
    fs::path r = fs::canonical(ToFsPath(root), ec);
    // A root that cannot be resolved is skipped, and one resolving to "/" (no relative path) never
    // admits anything.
    if (!ec && r.has_relative_path() && IsStrictlyInside(*entry, r)) return true;
  }
  return false;
}

// "name (2).ext", "name (3).ext", ... beside t: the first that does not exist.
fs::path UniqueName(const fs::path& t) {
  const bool folder = IsRealDirectory(t);
  // A folder keeps its whole name: folder "x.y" gives "x.y (2)", file "a.txt" gives "a (2).txt".
  const std::string stem = folder ? t.filename().string() : t.stem().string();
  const std::string ext = folder ? std::string() : t.extension().string();
  for (int n = 2;; ++n) {
    fs::path c = t.parent_path() / (stem + " (" + std::to_string(n) + ")" + ext);
    if (!Exists(c)) return c;
  }
}

// Collects the outcome of the entries of one operation.
class Outcome {
 public:
  void Fail(const std::string& source, const std::string& why) {
    result_.code = ShellResultCode::kFailed;
    result_.failed.push_back(source);
    if (result_.error.empty()) result_.error = source + ": " + why;
  }
  bool Check(const std::string& source, const std::error_code& ec) {
    if (ec) Fail(source, ec.message());
    return !ec;
  }
  ShellFileResult Take() { return std::move(result_); }

 private:
  ShellFileResult result_;
};

// Refuses to put a folder inside itself (or onto itself).
bool TargetInsideSource(const fs::path& s, const fs::path& t) {
  if (!IsRealDirectory(s)) return false;
  std::error_code ec;
  fs::path cs = fs::canonical(s, ec);
  // weakly_canonical because the target usually does not exist yet; its existing part is still
  // resolved, so a target reached through a link into the source is caught too.
  fs::path ct = fs::weakly_canonical(t, ec);
  return !ec && (ct == cs || IsStrictlyInside(ct, cs));
}

void CopyEntry(const std::string& source, const fs::path& s, const fs::path& t, Outcome& out) {
  std::error_code ec;
  if (TargetInsideSource(s, t)) return out.Fail(source, "a folder cannot be copied into itself");
  if (IsRealDirectory(s)) {
    // copy_symlinks copies links inside the folder as links; overwrite_existing replaces files
    // already in an existing target folder, which merges the two.
    fs::copy(s, t, fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                       fs::copy_options::copy_symlinks, ec);
  } else if (fs::is_symlink(fs::symlink_status(s, ec))) {
    // copy_symlink does not replace an entry, so a file or link at the target is removed first; a
    // folder there is left and the copy then fails.
    if (Exists(t) && !IsRealDirectory(t)) fs::remove(t, ec);
    fs::copy_symlink(s, t, ec);
  } else {
    fs::copy_file(s, t, fs::copy_options::overwrite_existing, ec);
  }
  out.Check(source, ec);
}

void MoveEntry(const std::string& source, const fs::path& s, const fs::path& t, Outcome& out) {
  std::error_code ec;
  if (TargetInsideSource(s, t)) return out.Fail(source, "a folder cannot be moved into itself");
  if (Exists(t) && IsRealDirectory(s) != IsRealDirectory(t)) {
    return out.Fail(source, "a file and a folder cannot replace each other");
  }
  if (IsRealDirectory(s) && IsRealDirectory(t)) {
    // Merge: move every entry of s into t, then drop s once it is empty.
    std::vector<fs::path> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(s, ec)) entries.push_back(e.path());
    if (!out.Check(source, ec)) return;
    // Each nested failure is reported under the top-level source text, so failed can list one
    // source more than once.
    for (const fs::path& e : entries) MoveEntry(source, e, t / e.filename(), out);
    if (fs::is_empty(s, ec)) fs::remove(s, ec);  // else an entry failed and was reported
    out.Check(source, ec);
    return;
  }
  fs::rename(s, t, ec);
  // rename cannot cross file systems; the entry is then copied into a separate Outcome, so only
  // one message reaches out, and the source is removed only after the copy succeeded.
  if (ec == std::errc::cross_device_link) {
    Outcome copied;
    CopyEntry(source, s, t, copied);
    if (!copied.Take().ok()) return out.Fail(source, "copy to the other file system failed");
    ec.clear();
    fs::remove_all(s, ec);
  }
  out.Check(source, ec);
}

void DeleteEntry(const std::string& source, const fs::path& p, Outcome& out) {
  // Checked first: an entry outside every delete root fails before its existence is looked at.
  if (!IsDeletableFs(p)) return out.Fail(source, "outside the folders the program may delete in");
  std::optional<fs::path> entry = ResolvedEntry(p);
  std::error_code ec;
  if (!Exists(*entry)) return out.Fail(source, "not found");
  fs::remove_all(*entry, ec);  // never follows a symbolic link
  out.Check(source, ec);
}

// The target of source i of a copy, move or rename.
std::optional<fs::path> TargetOf(const ShellFileOperation& op, std::size_t i, const fs::path& s) {
  if (!op.toFiles.empty()) return EntryPath(op.toFiles[i]);
  // A rename target without "/" is a new name beside the source: "/d/a.txt" with "b.txt" gives
  // "/d/b.txt"; the added "/" lets EntryPath refuse names such as "..".
  if (op.op == ShellOp::kRename && op.toFolder.find('/') == std::string::npos) {
    std::optional<fs::path> name = EntryPath("/" + op.toFolder);  // a bare new name
    if (!name) return std::nullopt;
    return s.parent_path() / name->filename();
  }
  std::optional<fs::path> folder = EntryPath(op.toFolder);
  if (!folder) return std::nullopt;
  // For copy and move the source keeps its name inside the folder: "/d/a.txt" to "/e" gives
  // "/e/a.txt".
  return op.op == ShellOp::kRename ? *folder : *folder / s.filename();
}

}  // namespace

ShellFileResult RunShellFileOperation(const ShellFileOperation& op) {
  ShellFileResult result;
  if (op.from.empty()) {
    result.code = ShellResultCode::kNoFiles;
    result.error = J("ShfOperation:ﾌｧｲﾙが指定されていません.");
    return result;
  }
  if (op.op != ShellOp::kDelete) {
    if (op.toFiles.empty() && op.toFolder.empty()) {
      result.code = ShellResultCode::kNoTargets;
      result.error = J("ShfOperation:ﾀｰｹﾞｯﾄが指定されていません.");
      return result;
    }
    if (!op.toFiles.empty() && op.toFiles.size() != op.from.size()) {
      result.code = ShellResultCode::kBadTargetCount;
      result.error = "ShfOperation: one target per source is needed";
      return result;
    }
  }
  Outcome out;
  for (std::size_t i = 0; i < op.from.size(); ++i) {
    const std::string& source = op.from[i];
    std::optional<fs::path> s = EntryPath(source);
    if (!s) {
      out.Fail(source, "not an absolute path");
      continue;
    }
    // Delete skips the existence check below, as DeleteEntry applies the delete rule first and
    // reports a missing entry itself.
    if (op.op == ShellOp::kDelete) {
      DeleteEntry(source, *s, out);
      continue;
    }
    if (!Exists(*s)) {
      out.Fail(source, "not found");
      continue;
    }
    std::optional<fs::path> t = TargetOf(op, i, *s);
    if (!t) {
      out.Fail(source, "the target is not an absolute path");
      continue;
    }
    if (op.op == ShellOp::kRename) {
      std::error_code ec;
      // fs::rename would replace an existing file here, so an existing target is refused first.
      if (Exists(*t)) {
        out.Fail(source, "the new name exists already");
      } else {
        fs::rename(*s, *t, ec);
        out.Check(source, ec);
      }
      continue;
    }
    if (op.renameOnCollision && Exists(*t)) t = UniqueName(*t);
    std::error_code ec;
    fs::create_directories(t->parent_path(), ec);
    if (!out.Check(source, ec)) continue;
    if (op.op == ShellOp::kCopy) {
      CopyEntry(source, *s, *t, out);
    } else {
      MoveEntry(source, *s, *t, out);
    }
  }
  return out.Take();
}

void AddDeleteRoot(const std::string& cp932Folder) {
  std::optional<fs::path> p = EntryPath(cp932Folder);  // never "", a relative path or "/"
  // The original text is stored, not the normalized path; each check resolves it again with
  // canonical.
  if (p) SystemGlobals().deleteRoots.push_back(cp932Folder);
}

bool IsDeletable(const std::string& cp932Path) {
  std::optional<fs::path> p = EntryPath(cp932Path);
  return p && IsDeletableFs(*p);
}

void ClearFolder(const std::string& cp932Folder, const std::function<void()>& onEntry) {
  // Refused before EntryPath, which would otherwise strip a trailing "/" and accept the folder.
  if (cp932Folder.empty() || cp932Folder.back() == '/' || cp932Folder.back() == ':') return;
  std::optional<fs::path> folder = EntryPath(cp932Folder);
  if (!folder || !IsRealDirectory(*folder)) return;
  std::vector<fs::path> entries;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(*folder, ec)) {
    if (e.path().filename().native()[0] != '.') entries.push_back(e.path());
  }
  // Sorting fixes the order of deletes and of onEntry calls; directory_iterator gives no order.
  std::sort(entries.begin(), entries.end());
  Outcome ignored;  // an entry that cannot be deleted stays
  for (const fs::path& e : entries) {
    if (onEntry) onEntry();
    DeleteEntry(cp932Folder, e, ignored);
  }
}

std::string FindFileInSubfolders(const std::string& cp932Path) {
  if (FileExists(cp932Path)) return cp932Path;
  const std::size_t slash = cp932Path.rfind('/');
  // No folder part, or a path ending in "/" with no file name, finds nothing.
  if (slash == std::string::npos || slash + 1 == cp932Path.size()) return {};
  const std::string folder = cp932Path.substr(0, slash + 1);
  const std::string name = cp932Path.substr(slash + 1);
  std::vector<fs::path> subfolders;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(ToFsPath(folder), ec)) {
    // directory_entry::is_directory follows links, so a link to a folder is searched too; hidden
    // folders are skipped.
    if (e.is_directory(ec) && e.path().filename().native()[0] != '.') subfolders.push_back(e.path());
  }
  std::sort(subfolders.begin(), subfolders.end());
  for (const fs::path& sub : subfolders) {
    bool lossy = false;
    // A subfolder whose name cannot be held in CP932 is skipped rather than matched under a
    // changed name.
    std::string candidate = folder + FromFsPath(DiskPath::FromNative(sub.filename()), &lossy) + "/" + name;
    if (!lossy && FileExists(candidate)) return candidate;
  }
  return {};
}

}  // namespace zk
