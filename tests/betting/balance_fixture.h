#pragma once
// A small store for the balance: payout, runner, horse, jockey and trainer records written where
// the finders look for them, and bet-list files in the user folder.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"

namespace zk::balance_fixture {

inline std::string Two(int n) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

inline std::string Blank(std::size_t length, const char* kind) {
  std::string rec(length, ' ');
  rec.replace(0, 2, kind);
  rec[2] = '1';
  rec[length - 2] = '\r';
  rec[length - 1] = '\n';
  return rec;
}

// Appends a record to the file the store keeps it in.
inline void Store(const std::string& rec) {
  const std::string path = RecordFilePath(rec);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::app) << rec;
}

struct Payout {
  std::string rec;
  Payout(const std::string& date, const std::string& course, int race) : rec(Blank(layout::HR.kLength, "HR")) {
    Write(rec, layout::HR.raceKey, date + course + "0508" + Two(race));
    Write(rec, layout::HR.refundedHorses, std::string(28, '0'));
    Write(rec, layout::HR.refundedBrackets, std::string(8, '0'));
    Write(rec, layout::HR.refundedSameBrackets, std::string(8, '0'));
  }
  // Entry k of a payout table: its combination, then the payout in nine digits.
  Payout& Pay(const Field& entries, std::size_t k, const std::string& combination, long long yen) {
    const Field e = entries.At(k);
    char amount[16];
    std::snprintf(amount, sizeof amount, "%09lld", yen);
    Write(rec, Field{e.offset, combination.size(), "combination"}, combination);
    Write(rec, Field{e.offset + combination.size(), 9, "payout"}, amount);
    return *this;
  }
  Payout& RefundHorse(int h) {
    rec[layout::HR.refundedHorses.offset + static_cast<std::size_t>(h) - 1] = '1';
    return *this;
  }
  Payout& RefundSameBracket(int b) {
    rec[layout::HR.refundedSameBrackets.offset + static_cast<std::size_t>(b) - 1] = '1';
    return *this;
  }
};

// A runner of the race with its horse, jockey and trainer.
inline void Runner(const std::string& date, const std::string& course, int race, int horse, const std::string& horseId,
                   const std::string& jockey, const std::string& trainer) {
  std::string se = Blank(layout::SE.kLength, "SE");
  Write(se, layout::SE.raceKey, date + course + "0508" + Two(race));
  Write(se, layout::SE.horseNumber, Two(horse));
  Write(se, layout::SE.horseId, horseId);
  Write(se, layout::SE.horseName, J("ウマ") + horseId.substr(8), J("　"));
  Write(se, layout::SE.jockeyCode, jockey);
  Write(se, layout::SE.trainerCode, trainer);
  Store(se);
}

inline void Horse(const std::string& horseId, const std::string& sireNo) {
  std::string um = Blank(layout::UM.kLength, "UM");
  Write(um, layout::UM.horseId, horseId);
  Write(um, layout::UM.name, J("ウマ") + horseId.substr(8), J("　"));
  Write(um, layout::UM.sireNo, sireNo);
  Store(um);
}

inline void Jockey(const std::string& year, const std::string& code, const std::string& name, const std::string& kana) {
  std::string ks = Blank(layout::KS.kLength, "KS");
  Write(ks, layout::KS.code, code);
  Write(ks, layout::KS.name, name, J("　"));
  Write(ks, layout::KS.kanaName, kana);
  Write(ks, layout::KS.fileYear, year);
  Store(ks);
}

inline void Trainer(const std::string& year, const std::string& code, const std::string& name) {
  std::string ch = Blank(layout::CH.kLength, "CH");
  Write(ch, layout::CH.code, code);
  Write(ch, layout::CH.name, name, J("　"));
  Write(ch, layout::CH.fileYear, year);
  Store(ch);
}

// The bet-list file of a race: the version line, then code, stake and mark of each bet.
inline void Bets(const std::string& date, const std::string& course, int race, const std::vector<std::string>& bets) {
  std::vector<std::string> lines{"101"};
  lines.insert(lines.end(), bets.begin(), bets.end());
  WriteLineFile(Core.UserFolder + "/" + date.substr(0, 4) + "/NK/NK" + date + course + Two(race) + ".dat", lines);
}

}  // namespace zk::balance_fixture
