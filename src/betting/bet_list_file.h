#pragma once
// The bet-list file of a race, {UserFolder}/{year}/NK/NK{date}{course}{race}.dat: CP932 lines
// ending CR LF, the version "101" first, then three lines a bet (code, stake per ticket in
// 100-yen units, status mark). Files of the earlier layout (version 1 to 100, two lines a bet)
// are brought to the current one when read.
//
// A file that is not recognised (its first line is not a version number, for instance after a
// damaged write or an editor's byte-order mark) is never deleted: it is renamed so that no
// reader of the NK folders picks it up again, the race starts with an empty list and the user
// is told the new name. Damaged bets inside a readable file are kept line for line; the lines of
// a damaged end are set aside the same way when the file goes with its last bet.

#include <string>
#include <vector>

#include "betting/bet_codes.h"

namespace zk {

inline constexpr char kBetListVersionLine[] = "101";

struct BetListRead {
  // The list in the file's layout, the version line first (the version line alone when the
  // race has no bets).
  std::vector<std::string> lines;
  // The file exists (after the upgrade), even with no bet in it.
  bool exists = false;
  // The file was of the earlier layout and has been rewritten.
  bool upgraded = false;
  // Where an unrecognised file was moved (empty when none).
  std::string setAsidePath;
  // What to tell the user (the file set aside, or bets that could not be read); empty when all
  // was well.
  std::vector<std::string> notice;
};

// A bet-list file's first line as its version: the number when the line holds one to six digits
// alone (trailing blanks allowed), else 0 (not a bet list). Every reader of the files goes by it.
long BetListVersionOf(const std::string& line);

// The race's bet-list file for the loaded card's race (the card's race key, never user text);
// empty when the race's key or the user folder cannot name one.
std::string RaceBetListPath();
// The bet-list file of the race with the 16-byte race key (date, racecourse, meeting, day, race);
// empty when the key or the user folder cannot name one.
std::string BetListPathOfRace(const std::string& raceKey);

// Reads the file at path: a missing file gives the version line alone; the earlier layout is
// upgraded and written back; an unrecognised file is set aside. Throws FileError when the file
// exists but cannot be read or the upgrade cannot be written.
BetListRead ReadBetListFile(const std::string& path);

// Writes the list to path through a temporary file, creating the folders. Throws FileError.
void WriteBetListFile(const std::string& path, const std::vector<std::string>& lines);

// Before the race's file at path goes with its last bet: lines of it that held no whole bet
// (a damaged end, `kept`) are written, after the version line, to a free name beside it that no
// reader of the NK folders takes ("….dat.unreadable"). Returns the notice naming that file, or
// nothing when there were no such lines. Throws FileError.
std::vector<std::string> SetAsideKeptBetLines(const std::string& path, const std::vector<std::string>& kept);

// The readable lines of a list for the memos of the prediction tab (context 0) and the result
// window (context 1, each line after one blank): each bet's text, its last piece followed by
// " ←", the stake and the status word.
std::vector<std::string> BetMemoLines(const std::vector<std::string>& lines, int context,
                                      const BetRunnerNames& names);

// The word a status mark adds after a stake: "【投票済み】" for "◎" and "○", "【無効投票】" for
// "×", "【締切無効】" for "締", nothing for any other mark.
const std::string& BetStatusWord(const std::string& status);

}  // namespace zk
