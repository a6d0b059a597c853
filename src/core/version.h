#pragma once
// Version numbers of the program and of the files it writes.

namespace zk {

inline constexpr char ProgramVersion[] = "1.68";
inline constexpr int IndexVersion = 121;
inline constexpr int IndexCacheVersion = 125;
inline constexpr int RankingVersion = 125;
inline constexpr int GameFileVersion = 120;
inline constexpr int BetListVersion = 101;

}  // namespace zk
