// The runner texts the card shows for race-day values: body weight and change, carried weight,
// a jockey's short name, the finishing position.

#include <gtest/gtest.h>

#include "card/runner_texts.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

struct Case {
  const char* in;  // UTF-8
  const char* out;
};

void Check(std::string (*format)(std::string_view), std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Cp932ToUtf8(format(J(c.in))), c.out);
  }
}

TEST(RunnerTexts, BodyWeight) {
  Check(BodyWeightDisplay, {{"480+012", "480(+12)"},
                            {"480-004", "480(－4)"},
                            {"480+004", "480(＋4)"},
                            {"480 000", "480(±0)"},
                            {"480+   ", "480(---)"},
                            {"480+999", "480(---)"},
                            {"480+120", "480(+120)"},  // a change of a hundred or more as it is
                            {"480-105", "480(-105)"},
                            {"000+000", "--------"},
                            {"999+000", "--------"},
                            {"   +000", "--------"},
                            {"48", "--------"}});
}

TEST(RunnerTexts, CarriedWeightJockeyAndFinish) {
  Check(CarriedWeightDisplay, {{"575", "57.5"}, {"570", "５７"}, {"000", ""}, {"5", ""}});
  Check(JockeyShortDisplay, {{"Ｍ．ミナ", "ミナ"}, {"武　豊　", "武豊"}, {"　　　　", ""}, {"ルメール", "ルメール"}});
  Check(FinishPositionDisplay, {{"01", "１"}, {"09", "９"}, {"10", "10"}, {"18", "18"}, {"00", ""}, {"  ", ""}});
}

}  // namespace
}  // namespace zk
