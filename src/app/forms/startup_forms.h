#pragma once
// The start-up windows whose subsystems are not built yet: each is an empty window of its
// class and caption, created in the start-up order and filled when its subsystem lands.

#include "app/forms/app_state.h"
#include "people/forms/deep_forms.h"
#include "people/forms/person_forms.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TPendingForm : public TForm {
 public:
  TPendingForm(TComponent* owner, std::string_view name, const char* utf8Caption);
};

#define ZK_PENDING_FORM(Class, Name, Caption)                                   \
  class Class : public TPendingForm {                                           \
   public:                                                                      \
    explicit Class(TComponent* owner) : TPendingForm(owner, #Name, Caption) {}  \
  };

ZK_PENDING_FORM(TKaimeForm, KaimeForm, "任意の買い目を入力")
ZK_PENDING_FORM(TKettouForm, KettouForm, "競走馬血統図")
ZK_PENDING_FORM(TSeisekiForm, SeisekiForm, "競走成績詳細・騎手厩舎コメント")
ZK_PENDING_FORM(TUma2Form, Uma2Form, "競走馬をより探索")
ZK_PENDING_FORM(TUmaForm, UmaForm, "競走馬詳細")

#undef ZK_PENDING_FORM

}  // namespace zk
