/*
 * Runs a step, then repeats it while the left mouse button stays down, waiting 400 ms before the
 * second step and 100 ms before each later one.
 */
#include "core/forms/held_button.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/system/clock.h"
#include "platform/vcl/vcl.h"

namespace zk {

void RepeatWhileHeld(const std::function<bool()>& step) {
  std::uint32_t pause = 400;
  while (step()) {
    const std::uint32_t start = TickCount();
    for (;;) {
      const std::uint32_t now = TickCount();
      if (now < start || now - start >= pause) break;
      Application.ProcessMessages();
      // Releasing the button during a wait ends at once, with no further step.
      if (!Application.MouseButtonDown(mbLeft)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pause = 100;
  }
}

}  // namespace zk
