#pragma once
// Line lists: TStrings (the items of list boxes, combo boxes and memos) and TStringList, the
// plain line buffer. Lines are CP932 byte strings. Files are read and written as CP932 bytes
// with lines ending CR LF; reading also accepts a bare LF or CR. Qt-free: logic code may use
// these too.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Raised when a file cannot be opened for reading or created for writing.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Raised for an index outside the list.
class EListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  virtual ~TStrings() = default;

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const { return Strings(index); }
  const std::string& Strings(int index) const;
  void Put(int index, std::string_view line);

  int Add(std::string_view line);
  void Insert(int index, std::string_view line);
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  void Move(int from, int to);
  // Index of the first line equal to text, or -1.
  int IndexOf(std::string_view text) const;
  // Sorts the lines by their bytes.
  void Sort();

  // All lines, each followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of text (split at CR LF, LF or CR).
  void SetText(std::string_view text);

  void Assign(const TStrings& other);
  void Assign(std::vector<std::string> lines);
  void AddStrings(const TStrings& other);
  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string>::const_iterator begin() const { return lines_.begin(); }
  std::vector<std::string>::const_iterator end() const { return lines_.end(); }

  // Path: CP932 like every text. Throws EFOpenError when the file cannot be read.
  void LoadFromFile(const std::string& path);
  // Writes through a temporary file and a rename, so the old or the new file survives a crash.
  // Throws EFCreateError when the file cannot be written.
  void SaveToFile(const std::string& path) const;

  // Between BeginUpdate and EndUpdate a list shown by a control refreshes the control once, at
  // the end.
  void BeginUpdate();
  void EndUpdate();

 protected:
  // Hooks for controls that show the list. Not called between BeginUpdate and EndUpdate; the
  // last EndUpdate then calls ItemsReset.
  virtual void ItemsInserted(int /*index*/, int /*count*/) {}
  virtual void ItemsRemoved(int /*index*/, int /*count*/) {}
  virtual void ItemChanged(int /*index*/) {}
  virtual void ItemsReset() {}
  // Replaces the lines without calling the hooks (a control reading back what the user typed).
  void ReplaceSilently(std::vector<std::string> lines) { lines_ = std::move(lines); }

 private:
  void CheckIndex(int index, int limit) const;
  bool Notifying() const { return updateDepth_ == 0; }

  std::vector<std::string> lines_;
  int updateDepth_ = 0;
  bool changedInUpdate_ = false;
};

// The plain line list (the hidden list boxes the program uses as line buffers).
class TStringList final : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> lines) { Assign(std::move(lines)); }
};

}  // namespace zk
