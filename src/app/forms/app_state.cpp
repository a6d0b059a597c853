#include "app/forms/app_state.h"

namespace zk {

AppState App;

}  // namespace zk
