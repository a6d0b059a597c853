// The program's start-up on a user's own machine: a program folder and a data-service folder
// with Japanese names, the real local control over a generated service.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/forms/main_form.h"
#include "app/startup.h"
#include "core/state.h"
#include "import/generated_service.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

TEST(ProgramStart, JapaneseFoldersStartOverTheLocalServiceAndItsFoldersCanBeCleared) {
  testing::TempFolder temp;
  const fs::path home = temp.path() / "デスクトップ" / "翠駆３";
  const fs::path service = temp.path() / "サービス";  // outside the program folder
  const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
  test::GenerateTestService(service, end - 1, end, 0);
  testing::WriteFile(service / "cache" / "old.jvd", "x");
  testing::WriteFile(service / "data" / "old.jvd", "x");
  testing::WriteFile(temp.path() / "他" / "keep.txt", "x");
  setenv(kProgramFolderVariable, home.c_str(), 1);
  setenv(kServiceFolderVariable, service.c_str(), 1);

  testing::ScriptedDialogs dialogs;
  Application.CreateForm(MainForm);
  ASSERT_EQ(Application.MainForm(), MainForm);
  EXPECT_EQ(Core.ProgramFolder, J(home.c_str()));
  EXPECT_TRUE(fs::is_directory(home / "JraData"));
  dialogs.Answer(2);  // not now
  MainForm->FormActivate(nullptr);

  // The sequence ran to its end: the welcome of a store not yet set up, then the offer of the
  // set-up over the settings page, where its button is.
  ASSERT_EQ(dialogs.ShownUtf8().size(), 2u) << dialogs.ShownUtf8()[0];
  EXPECT_EQ(dialogs.ShownUtf8()[0].rfind("「翠駆３」をご使用いただき", 0), 0u) << dialogs.ShownUtf8()[0];
  EXPECT_NE(dialogs.ShownUtf8()[1].find("今すぐセットアップをおこないますか？"), std::string::npos);
  EXPECT_EQ(MainForm->MainPage->ActivePage(), MainForm->SetteiSht);
  EXPECT_EQ(Core.StartupDone, 1);
  JVLink* control = Core.JVLinkControl;
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->LinkSavePath(), J(service.c_str()));

  // The control reads the service's files under their folder's Japanese name.
  int readCount = 0, downloadCount = 0;
  std::string lastStamp, record, file;
  ASSERT_EQ(control->LinkOpenStored("RACE", "00000000000000", kLinkOptionNormal, readCount, downloadCount,
                                    lastStamp),
            kLinkOk);
  EXPECT_GT(readCount, 0);
  EXPECT_GT(control->LinkReadRecord(record, file), 0);
  control->LinkClose();

  // The import's clearing of the service's folders works there; deletes stay inside the
  // program's and the service's folders.
  for (const char* folder : {"/cache", "/data"}) ClearFolder(control->LinkSavePath() + folder);
  EXPECT_FALSE(fs::exists(service / "cache" / "old.jvd"));
  EXPECT_FALSE(fs::exists(service / "data" / "old.jvd"));
  EXPECT_TRUE(fs::exists(service / "RACE"));
  ClearFolder(J((temp.path() / "他").c_str()));
  EXPECT_TRUE(fs::exists(temp.path() / "他" / "keep.txt"));
  EXPECT_FALSE(IsDeletable(J(temp.path().c_str()) + "/" + J("他")));

  unsetenv(kProgramFolderVariable);
  unsetenv(kServiceFolderVariable);
}

}  // namespace
}  // namespace zk
