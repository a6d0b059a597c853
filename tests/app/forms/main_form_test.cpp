#include "app/forms/main_form.h"

#include <gtest/gtest.h>

#include "platform/vcl/testing/testing.h"

namespace zk {
namespace {

TEST(MainForm, HasItsTenPagesAndTheCardsEightSheetsInOrder) {
  TMainForm form(nullptr);
  const char* pages[] = {"出馬表", "１日予想", "収支", "成績", "競走馬", "騎手", "調教師", "ゲーム", "データ分析", "設定"};
  ASSERT_EQ(form.MainPage->PageCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(form.MainPage->Pages(i)->Caption(), J(pages[i]));
  const char* sheets[] = {"前５走", "予想", "指数", "オッズ・調教", "展開", "コース", "過去１０年", "対戦成績"};
  ASSERT_EQ(form.ShutsuPage->PageCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(form.ShutsuPage->Pages(i)->Caption(), J(sheets[i]));
  EXPECT_EQ(form.ClientWidth(), 1008);
  EXPECT_EQ(form.ClientHeight(), 674);
}

}  // namespace
}  // namespace zk
