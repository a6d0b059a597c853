#pragma once
// The core's start-up windows, in one struct with a Reset() for tests. Each is null until
// created and clears its own pointer when destroyed; the names the code uses (KakuninForm,
// WaitForm …) refer into `CoreWindows`.

namespace zk {

class TPrintForm;
class TKakuninForm;
class TSelectForm;
class TWaitForm;

struct CoreWindowState {
  TPrintForm* PrintForm = nullptr;
  TKakuninForm* KakuninForm = nullptr;
  TSelectForm* SelectForm = nullptr;
  TWaitForm* WaitForm = nullptr;

  void Reset() { *this = CoreWindowState{}; }
};

extern CoreWindowState CoreWindows;

inline TPrintForm*& PrintForm = CoreWindows.PrintForm;
inline TKakuninForm*& KakuninForm = CoreWindows.KakuninForm;
inline TSelectForm*& SelectForm = CoreWindows.SelectForm;
inline TWaitForm*& WaitForm = CoreWindows.WaitForm;

}  // namespace zk
