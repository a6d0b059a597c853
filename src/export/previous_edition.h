#pragma once
// The conversion of the previous edition's user files: its predictions and comments, race
// memos, bet lists and user marks, kept in its Yosou folder under two-digit year folders, are
// taken over into this edition's files under Core.UserFolder. The previous edition's folder is
// only read. Nothing of this edition is replaced: predictions, memos and bet lists are written
// only where no file of that name exists (an exclusive create), and an index cache only gains
// user marks in places that hold none. A second run changes nothing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// Limits on what is read of the previous edition's files.
inline constexpr std::size_t kPreviousTextFileLimit = 1 << 20;  // predictions, index caches
inline constexpr std::size_t kPreviousCopyLimit = 16 << 20;     // memos and bet lists
inline constexpr int kPreviousCacheBlocks = 15;

// What a run did: files written or changed, and old files that could not be read or written.
struct ConversionCounts {
  int converted = 0;
  int unreadable = 0;
};

// The four-digit year of a year folder's two-digit name: 20yy below 80, else 19yy; empty for a
// name that is not two digits.
std::string PreviousEditionYear(std::string_view folderName);

// One file of a year folder (yy = the folder's name); each skips what the conversion does not
// take over and never replaces a file of this edition.
void ConvertPredictionFile(const std::string& path, std::string_view yy, ConversionCounts& counts);
void ConvertMemoFile(const std::string& path, std::string_view yy, ConversionCounts& counts);
void ConvertBetFile(const std::string& path, std::string_view yy, ConversionCounts& counts);
void ConvertIndexCacheFile(const std::string& path, std::string_view yy, ConversionCounts& counts);

// The four passes over every year folder of yosouFolder, under the wait window.
ConversionCounts ConvertYosouFolder(const std::string& yosouFolder);

// The whole conversion with its question and messages. chooseFolder shows the folder dialog
// (title, root) and gives the chosen folder, nothing on cancel.
using FolderChooser = std::function<std::optional<std::string>(const std::string& title, const std::string& root)>;
void ConvertPreviousEdition(const FolderChooser& chooseFolder);

}  // namespace zk
