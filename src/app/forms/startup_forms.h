#pragma once
// The start-up windows whose subsystems are not built yet: each is an empty window of its
// class and caption, created in the start-up order and filled when its subsystem lands.

#include "app/forms/app_state.h"
#include "horse/forms/kettou_form.h"
#include "horse/forms/uma2_form.h"
#include "horse/forms/uma_form.h"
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

ZK_PENDING_FORM(TKishuForm, KishuForm, "騎手詳細")
ZK_PENDING_FORM(TKishu2Form, Kishu2Form, "騎手をより探索")
ZK_PENDING_FORM(TChouForm, ChouForm, "調教師詳細")
ZK_PENDING_FORM(TChou2Form, Chou2Form, "調教師をより探索")
ZK_PENDING_FORM(TSeisekiForm, SeisekiForm, "競走成績詳細・騎手厩舎コメント")
ZK_PENDING_FORM(TShubobaForm, ShubobaForm, "種牡馬詳細")

#undef ZK_PENDING_FORM

}  // namespace zk
