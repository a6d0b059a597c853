// main() of Qt tests: starts the application offscreen with the test support's hooks.
#include <gtest/gtest.h>

#include "platform/vcl/forms.h"
#include "platform/vcl/testing/testing.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zk::testing::InitTestApplication(argc, argv);
  int result = RUN_ALL_TESTS();
  zk::Application.Finalize();
  return result;
}
