#pragma once
// What the horse windows call outside their subsystem (the data update), installed at start.

namespace zk {

void InstallHorseWiring();

}  // namespace zk
