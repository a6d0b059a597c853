/*
 * Reads, checks and saves the three betting account numbers through a SecretStore. It reports how
 * they are kept as an AccountKeeping value, combined across fields by Worse so that the worst
 * keeping of any field wins.
 */
#include "betting/betting_account.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

namespace {

// These names are in the same order as the account's fields and kBettingAccountSecretNames, and
// are indexed alike.
constexpr const char* kFieldNames[] = {"ＩＮＥＴ－ＩＤ", "加入者番号", "Ｐ－ＡＲＳ番号"};

// This relies on the enum order: a larger AccountKeeping value is a worse one.
AccountKeeping Worse(AccountKeeping a, AccountKeeping b) { return std::max(a, b); }

bool LettersAndDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

}  // namespace

AccountRead ReadBettingAccount(SecretStore& store) {
  AccountRead read;
  for (std::size_t i = 0; i < read.values.size(); ++i) {
    const SecretResult r = store.Get(kBettingAccountSecretNames[i]);
    // Any status other than Ok leaves that field empty. Only Unavailable lowers the keeping, to
    // kRunOnly.
    if (r.Status == SecretStatus::Ok) read.values[i] = r.Value;
    if (r.Status == SecretStatus::Unavailable) read.keeping = Worse(read.keeping, AccountKeeping::kRunOnly);
  }
  return read;
}

std::vector<std::string> CheckBettingAccount(const BettingAccount& account) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < account.size(); ++i) {
    const std::string& value = account[i];
    // Length is checked first, so an over-long field gets only that message even if it also has
    // other characters.
    if (value.size() > kBettingAccountFieldLength) {
      lines.push_back(J(kFieldNames[i]) + J("は、２０文字以内で入力してください。"));
    } else if (!LettersAndDigits(value)) {
      lines.push_back(J(kFieldNames[i]) + J("は、半角英数字で入力してください。"));
    }
  }
  return lines;
}

AccountKeeping SaveBettingAccount(SecretStore& store, const BettingAccount& account) {
  AccountKeeping keeping = AccountKeeping::kKeyring;
  for (std::size_t i = 0; i < account.size(); ++i) {
    const std::string_view name = kBettingAccountSecretNames[i];
    // An empty field removes its secret. A NotFound from that removal counts as success, like Ok.
    const SecretResult r = account[i].empty() ? store.Remove(name) : store.Set(name, account[i]);
    switch (r.Status) {
      case SecretStatus::Ok:
      case SecretStatus::NotFound:
        break;
      case SecretStatus::KeptForRun:
        keeping = Worse(keeping, AccountKeeping::kRunOnly);
        break;
      case SecretStatus::Unavailable:
        keeping = Worse(keeping, AccountKeeping::kNotKept);
        break;
    }
  }
  return keeping;
}

std::vector<std::string> RunOnlyAccountLines() {
  return {J("安全な保管場所（キーリング）が使えないため、"), J("ＩＰＡＴの番号は「翠駆３」を終了するまでの"),
          J("あいだだけ保持されます。"), J("（番号が設定ファイルに書き込まれることはありません）")};
}

}  // namespace zk
