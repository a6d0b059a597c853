#pragma once
// A fresh card state over a small store in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "card/card_state.h"
#include "card/prediction_services.h"
#include "core/state.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk::test {

class CardStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Card.Reset();
    PredictionHooks.Reset();
    ASSERT_FALSE(temp_.path().empty());
    Core.DataFolder = temp_.str();
    Core.SetToday("20240601");
  }
  // An empty store and a fresh card, for the next case of a table.
  void Fresh() {
    for (const auto& e : std::filesystem::directory_iterator(temp_.path())) std::filesystem::remove_all(e.path());
    Card.Reset();
    PredictionHooks.Reset();
  }
  void TearDown() override {
    Core.Reset();
    Card.Reset();
    PredictionHooks.Reset();
  }

  zk::testing::TempFolder temp_;
};

}  // namespace zk::test
