/*
 * Sets a pending start-up window's caption, fixed single border and 480 by 320 client area.
 */
#include "app/forms/startup_forms.h"

namespace zk {

TPendingForm::TPendingForm(TComponent* owner, std::string_view name, const char* utf8Caption)
    : TForm(owner, name) {
  SetCaption(J(utf8Caption));
  SetBorderStyle(bsSingle);
  SetClientSize(480, 320);
}

}  // namespace zk
