// The ranking table's in-place texts: what a longer text keeps, and that they compare, join and
// cut as the std::string they stand for does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/fixed_text.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

TEST(FixedText, KeepsAtMostItsRoom) {
  FixedText<4> t = "20240526";
  EXPECT_EQ(t, "2024");
  EXPECT_EQ(t.size(), 4u);
  t = "ab";
  t.append("cdef");  // only what fits
  EXPECT_EQ(t, "abcd");
  t.clear();
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t, "");
  // The sex text and the age, the way a line and its cohort's age text make them.
  FixedText<4> sexAge(std::string(J("牡")));
  sexAge.append(J("４"));
  EXPECT_EQ(sexAge, J("牡４"));
  EXPECT_EQ(sexAge.substr(0, 2), J("牡"));
  EXPECT_THROW(static_cast<void>(sexAge.substr(5)), std::out_of_range);
}

TEST(FixedText, OrdersAndJoinsAsStrings) {
  // Texts of different lengths, a prefix among them: the order std::string gives.
  const std::vector<std::string> texts{"20240526", "2024052", "20240101", "", "3", "20240526"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      SCOPED_TRACE(a + " / " + b);
      const FixedText<8> fa = a, fb = b;
      EXPECT_EQ(fa == fb, a == b);
      EXPECT_EQ(fa < fb, a < b);
      EXPECT_EQ(fa < b, a < b);
      EXPECT_EQ(a > fb, a > b);
      EXPECT_EQ(fa != b, a != b);
    }
  }
  const FixedText<10> id = "2021104567";
  const FixedText<4> age = "10";
  EXPECT_EQ(" " + id + "(" + age + ")", " 2021104567(10)");
  EXPECT_EQ(id + age, "202110456710");
  const std::string copied = id;
  EXPECT_EQ(copied, "2021104567");
}

}  // namespace
}  // namespace zk
