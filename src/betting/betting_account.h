#pragma once
// The voting account's three identifiers (INET-ID, subscriber number, P-ARS number). They are
// kept in the secret store (the system keyring), never in the settings file, a log or a
// message; when the keyring cannot take them, the store keeps them for the run only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "settings/secret_store.h"

namespace zk {

// CP932 texts in the order of kBettingAccountSecretNames: INET-ID, subscriber number, P-ARS.
using BettingAccount = std::array<std::string, 3>;

// The longest identifier the account takes.
inline constexpr std::size_t kBettingAccountFieldLength = 20;

// Where the identifiers are kept after a read or a save.
enum class AccountKeeping {
  kKeyring,     // in the system keyring
  kRunOnly,     // the keyring cannot be used: in memory until the program ends
  kNotKept,     // the store failed (nothing kept)
};

struct AccountRead {
  BettingAccount values;
  AccountKeeping keeping = AccountKeeping::kKeyring;
};
AccountRead ReadBettingAccount(SecretStore& store);

// Message lines (CP932) for identifiers that cannot be taken: one longer than 20 characters, or
// one holding anything but letters and digits. Empty when all can. The lines never hold a value.
std::vector<std::string> CheckBettingAccount(const BettingAccount& account);

// Puts each identifier into the store (an empty one is removed). The keeping of the whole
// account: the worst of the three.
AccountKeeping SaveBettingAccount(SecretStore& store, const BettingAccount& account);

// What the user is told about identifiers kept for this run only (CP932 lines).
std::vector<std::string> RunOnlyAccountLines();

}  // namespace zk
