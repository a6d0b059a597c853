// The voting account's identifiers: checked before they are kept, kept in the secret store (or
// for the run only when the keyring fails), never shown back in a message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "betting/betting_account.h"
#include "platform/text/cp932.h"
#include "settings/failing_secret_store.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Saving into a working keyring reports kKeyring, and a read returns all three fields with the
// same keeping. Saving an empty second field removes that secret, so Get reports NotFound, while
// the read still returns the field as empty.
TEST(BettingAccount, SavedToTheKeyringAndReadBackAnEmptyFieldRemoved) {
  MemorySecretStore keyring;
  EXPECT_EQ(SaveBettingAccount(keyring, {"AB12CD34", "12345678", "1234"}), AccountKeeping::kKeyring);
  AccountRead read = ReadBettingAccount(keyring);
  EXPECT_EQ(read.values, (BettingAccount{"AB12CD34", "12345678", "1234"}));
  EXPECT_EQ(read.keeping, AccountKeeping::kKeyring);

  EXPECT_EQ(SaveBettingAccount(keyring, {"AB12CD34", "", "9999"}), AccountKeeping::kKeyring);
  EXPECT_EQ(keyring.Get(kBettingAccountSecretNames[1]).Status, SecretStatus::NotFound);
  EXPECT_EQ(ReadBettingAccount(keyring).values, (BettingAccount{"AB12CD34", "", "9999"}));
}

// RunFallbackSecretStore wraps a keyring whose calls fail. Reads and saves through the wrapper
// report kRunOnly, and values saved read back for the rest of the run. A save straight to the
// failing store reports kNotKept.
TEST(BettingAccount, WithoutAKeyringTheValuesLiveForTheRunAndTheUserIsTold) {
  test::FailingSecretStore keyring;
  RunFallbackSecretStore store(keyring);
  // Even with nothing saved yet, the read reports kRunOnly because the keyring underneath fails.
  EXPECT_EQ(ReadBettingAccount(store).keeping, AccountKeeping::kRunOnly);  // nothing there, no keyring
  EXPECT_EQ(SaveBettingAccount(store, {"AB12CD34", "12345678", "1234"}), AccountKeeping::kRunOnly);
  EXPECT_EQ(ReadBettingAccount(store).values, (BettingAccount{"AB12CD34", "12345678", "1234"}));
  // The notice lines are CP932, so the second one is converted to UTF-8 before the substring
  // check.
  EXPECT_THAT(Cp932ToUtf8(RunOnlyAccountLines()[1]), ::testing::HasSubstr("終了するまでの"));
  // A store that keeps nothing at all.
  EXPECT_EQ(SaveBettingAccount(keyring, {"AB12CD34", "", ""}), AccountKeeping::kNotKept);
}

// Each case lists the expected fault lines in field order, one line for each faulty field. Twenty
// characters pass and twenty-one fail. A space, a semicolon, a newline or full-width digits each
// fail the half-width rule for their own field.
TEST(BettingAccount, IdentifiersAreLettersAndDigitsOfAtMostTwentyAndMessagesNeverHoldThem) {
  struct Case {
    BettingAccount account;
    std::vector<std::string> faults;  // the fields named, in order
  } cases[] = {
      {{"AB12CD34", "12345678", "1234"}, {}},
      {{"", "", ""}, {}},
      {{"ABCDEFGHIJ0123456789", "", ""}, {}},
      {{"ABCDEFGHIJ01234567890", "", ""}, {"ＩＮＥＴ－ＩＤは、２０文字以内"}},
      {{"AB 12", "1234;rm", J("１２３４")}, {"ＩＮＥＴ－ＩＤは、半角", "加入者番号は、半角", "Ｐ－ＡＲＳ番号は、半角"}},
      {{"AB12", "12\n34", ""}, {"加入者番号は、半角"}},
  };
  // The CP932 message line must begin with the expected fault, checked as a prefix by rfind at
  // position 0. No field value that is not empty may appear anywhere in its bytes, so no message
  // echoes what the user typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account[0] + "/" + c.account[1]);
    const std::vector<std::string> lines = CheckBettingAccount(c.account);
    ASSERT_EQ(lines.size(), c.faults.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string line = Cp932ToUtf8(lines[i]);
      EXPECT_EQ(line.rfind(c.faults[i], 0), 0u) << line;
      for (const std::string& value : c.account) {
        if (!value.empty()) {
          EXPECT_EQ(lines[i].find(value), std::string::npos) << line;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zk
