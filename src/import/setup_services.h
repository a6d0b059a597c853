#pragma once
// Operations of the initial set-up that the store's care commands call. They belong to the
// set-up; until it is part of the import library, this file stands in for them.

namespace zk {

// The settings page's set-up label, from DataSourceMode.
void UpdateSetupStatusLabel();

}  // namespace zk
