#pragma once
// The shell's wiring, in one place: every hook table the main window's shell answers is filled
// here. Two steps, as for the race-card window (cardview/forms/card_wiring.h):
//  - ConnectShellWiring (the main window's constructor): the balance page's calls into the
//    rest of the program and the race-day list's help;
//  - InstallShellWiring (start-up): the import window's and the update's calls into the
//    windows, the successor store's and the set-up's.
// The detail windows' wiring is app/forms/detail_wiring.h; the tables reset through the state
// registry.

namespace zk {

class TMainForm;

void ConnectShellWiring(TMainForm& main);
void InstallShellWiring(TMainForm& main);

// The part of InstallShellWiring for the set-up's windows (its choice, the detail windows, the
// settings page's set-up label, the main window): SetupHooks.
void InstallSetupHooks(TMainForm& main);

}  // namespace zk
