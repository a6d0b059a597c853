#include "core/window_flags.h"

namespace zk {

WindowFlagState WindowFlags;

}  // namespace zk
