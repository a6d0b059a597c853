#pragma once
// The title window "起動しています　少しお待ち下さい": shown modally by the start-up sequence for
// about a second while it runs the start-up checks (app/title_checks.h) and closes itself; the
// sequence then acts on Findings().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/forms/app_state.h"
#include "app/title_checks.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TTitleForm : public TForm, private TitleCheckHost {
 public:
  explicit TTitleForm(TComponent* owner);

  TLabel* TitleLbl = nullptr;
  TLabel* NoticeLbl = nullptr;
  TLabel* NameLbl = nullptr;
  TTimer* Timer = nullptr;

  const StartupFindings& Findings() const { return findings_; }

 private:
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void TimerTimer(TObject* Sender);

  void ClearTempFolder() override;
  std::string VersionAddress() override;
  std::optional<std::string> FetchDocument(const std::string& url) override;
  bool ProbeAccumulatedSpecs(std::string_view specList) override;

  std::uint32_t TitleStartTick = 0;
  StartupFindings findings_;
};

}  // namespace zk
