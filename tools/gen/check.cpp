#include "check.h"

namespace zk::gen {

CheckReport CheckService(const std::string&) { return {}; }

}  // namespace zk::gen
