#include "app/forms/startup_forms.h"

namespace zk {

TPendingForm::TPendingForm(TComponent* owner, std::string_view name, const char* utf8Caption)
    : TForm(owner, name) {
  SetCaption(J(utf8Caption));
  SetBorderStyle(bsSingle);
  SetClientSize(480, 320);
}

TKaimeForm* KaimeForm = nullptr;
TKettouForm* KettouForm = nullptr;
TKishuForm* KishuForm = nullptr;
TKishu2Form* Kishu2Form = nullptr;
TChouForm* ChouForm = nullptr;
TChou2Form* Chou2Form = nullptr;
TSeisekiForm* SeisekiForm = nullptr;
TShubobaForm* ShubobaForm = nullptr;
TUma2Form* Uma2Form = nullptr;
TUmaForm* UmaForm = nullptr;

}  // namespace zk
