#pragma once
// What the detail windows (horse, deep-dive, pedigree; jockey, trainer, sire) call outside their
// subsystems, and how the detail-window port shows them: installed at start.

namespace zk {

void InstallHorseWiring();
void InstallPeopleWiring();
void InstallResultWiring();

}  // namespace zk
