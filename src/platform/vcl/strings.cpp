/*
 * Keeps a list of CP932 byte lines and tells subclasses about changes through the protected hooks.
 * Each mutator edits lines_ and then either calls the matching hook at once or, while an update is
 * open, only sets changedInUpdate_, so that the outermost EndUpdate sends a single ItemsReset.
 * Each index is checked by CheckIndex, which throws EListError. Text joins lines with CR LF, and
 * SetText, LoadFromFile and both Assign overloads replace the whole list in one step.
 */
#include "platform/vcl/strings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

const std::string& TStrings::Strings(int index) const {
  CheckIndex(index, Count());
  return lines_[static_cast<std::size_t>(index)];
}

void TStrings::Put(int index, std::string_view line) {
  CheckIndex(index, Count());
  lines_[static_cast<std::size_t>(index)] = std::string(line);
  if (Notifying()) ItemChanged(index); else changedInUpdate_ = true;
}

int TStrings::Add(std::string_view line) {
  Insert(Count(), line);
  return Count() - 1;
}

void TStrings::Insert(int index, std::string_view line) {
  // The limit is Count()+1, so an index equal to Count() appends; Add relies on this.
  CheckIndex(index, Count() + 1);
  lines_.insert(lines_.begin() + index, std::string(line));
  if (Notifying()) ItemsInserted(index, 1); else changedInUpdate_ = true;
}

void TStrings::Delete(int index) {
  CheckIndex(index, Count());
  lines_.erase(lines_.begin() + index);
  if (Notifying()) ItemsRemoved(index, 1); else changedInUpdate_ = true;
}

void TStrings::Clear() {
  // An empty list raises no hook and marks no change.
  if (lines_.empty()) return;
  int n = Count();
  lines_.clear();
  if (Notifying()) ItemsRemoved(0, n); else changedInUpdate_ = true;
}

void TStrings::Exchange(int a, int b) {
  CheckIndex(a, Count());
  CheckIndex(b, Count());
  std::swap(lines_[static_cast<std::size_t>(a)], lines_[static_cast<std::size_t>(b)]);
  if (Notifying()) {
    ItemChanged(a);
    ItemChanged(b);
  } else {
    changedInUpdate_ = true;
  }
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  // The line is copied because Delete frees the string a reference would point at; the bracketing
  // update turns the remove and the insert into one ItemsReset. to counts after the removal:
  // moving 0 to 2 in a,b,c gives b,c,a.
  std::string line = Strings(from);
  BeginUpdate();
  Delete(from);
  Insert(to, line);
  EndUpdate();
}

int TStrings::IndexOf(std::string_view text) const {
  auto it = std::find(lines_.begin(), lines_.end(), text);
  return it == lines_.end() ? -1 : static_cast<int>(it - lines_.begin());
}

void TStrings::Sort() {
  std::stable_sort(lines_.begin(), lines_.end());
  if (Notifying()) ItemsReset(); else changedInUpdate_ = true;
}

std::string TStrings::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF counts as one break, so "a\r\nb" yields a and b, while "a\n\nb" yields a, an empty
      // line and b.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Text after the last break becomes a line; a trailing break adds no empty line, so the output
  // of Text() reads back as the same lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  Assign(std::move(lines));
}

void TStrings::Assign(const TStrings& other) {
  if (&other == this) return;
  Assign(other.lines_);
}

void TStrings::Assign(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  if (Notifying()) ItemsReset(); else changedInUpdate_ = true;
}

void TStrings::AddStrings(const TStrings& other) {
  std::vector<std::string> copy = other.lines_;  // other may be this list
  int at = Count();
  lines_.insert(lines_.end(), std::make_move_iterator(copy.begin()),
                std::make_move_iterator(copy.end()));
  // Appending an empty list raises no hook and marks no change.
  if (copy.empty()) return;
  if (Notifying()) ItemsInserted(at, static_cast<int>(copy.size())); else changedInUpdate_ = true;
}

void TStrings::LoadFromFile(const std::string& path) {
  std::ifstream in(ToFsPath(path).path(), std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + Cp932ToUtf8(path) + "\".");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFOpenError("Cannot read file \"" + Cp932ToUtf8(path) + "\".");
  SetText(bytes);
}

void TStrings::SaveToFile(const std::string& path) const {
  const std::string target = ToFsPath(path).native();
  // The process id keeps writers in different processes from sharing a temporary name; the inner
  // scope closes the stream before the rename.
  const std::string temp = target + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + Cp932ToUtf8(path) + "\".");
    std::string text = Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      throw EFCreateError("Cannot write file \"" + Cp932ToUtf8(path) + "\".");
    }
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    std::remove(temp.c_str());
    throw EFCreateError("Cannot create file \"" + Cp932ToUtf8(path) + "\".");
  }
}

void TStrings::BeginUpdate() { ++updateDepth_; }

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (updateDepth_ == 0) return;
  // Only the outermost EndUpdate reports, and only when something changed while the update was
  // open.
  if (--updateDepth_ == 0 && changedInUpdate_) {
    changedInUpdate_ = false;
    ItemsReset();
  }
}

void TStrings::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
}

}  // namespace zk
