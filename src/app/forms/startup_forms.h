#pragma once
// The start-up windows whose subsystems are not built yet: each is an empty window of its
// class and caption, created in the start-up order and filled when its subsystem lands.

#include "app/forms/app_state.h"
#include "horse/forms/kettou_form.h"
#include "horse/forms/uma2_form.h"
#include "horse/forms/uma_form.h"
#include "people/forms/deep_forms.h"
#include "people/forms/person_forms.h"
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


#undef ZK_PENDING_FORM

}  // namespace zk
