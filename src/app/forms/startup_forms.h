#pragma once
// The start-up windows whose subsystems are not built yet: each is an empty window of its
// class and caption, created in the start-up order and filled when its subsystem lands.

#include "app/forms/app_state.h"
#include "platform/vcl/vcl.h"
#include "result/forms/seiseki_form.h"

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
ZK_PENDING_FORM(TKishuForm, KishuForm, "騎手詳細")
ZK_PENDING_FORM(TKishu2Form, Kishu2Form, "騎手をより探索")
ZK_PENDING_FORM(TChouForm, ChouForm, "調教師詳細")
ZK_PENDING_FORM(TChou2Form, Chou2Form, "調教師をより探索")
ZK_PENDING_FORM(TShubobaForm, ShubobaForm, "種牡馬詳細")
ZK_PENDING_FORM(TUma2Form, Uma2Form, "競走馬をより探索")
ZK_PENDING_FORM(TUmaForm, UmaForm, "競走馬詳細")

#undef ZK_PENDING_FORM

}  // namespace zk
