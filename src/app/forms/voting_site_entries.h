#pragma once
// The voting-site entries of the main window's menu. The program does not connect to the voting
// site: each entry says so, naming the service the user asked for.

#include "core/dialogs.h"

namespace zk {

void OpenBettingInquiry();
void OpenInstantPayTransfer();
void OpenBettingInformation();
void OpenBettingPractice();

}  // namespace zk
