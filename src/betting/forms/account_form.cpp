/*
 * Builds the IPAT settings dialog in code and runs it modally over a BettingAccount. The
 * constructor lays out three label-and-edit rows and two buttons whose modal results end
 * ShowModal. EditBettingAccountModal copies the account's fields into the edits, shows the form,
 * copies the text back only after an OK close, and releases the form on both paths.
 */
#include "betting/forms/account_form.h"

#include <string_view>

#include "platform/text/cp932.h"

namespace zk {

TIPatSetteiForm::TIPatSetteiForm(TComponent* owner) : TForm(owner, "IPatSetteiForm") {
  SetCaption(J("ＩＰＡＴ（インターネット投票）の設定"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  Font().SetName(J("ＭＳ Ｐゴシック"));
  Font().SetHeight(-12);
  SetClientSize(330, 196);

  // Labels get zero width and height here; only their left and top positions are set.
  auto label = [this](const char* name, std::string_view utf8, int top) {
    auto* l = new TLabel(this, name);
    l->SetCaption(J(utf8));
    l->Font().SetColor(clWhite);
    l->Font().SetStyle(fsBold);
    l->SetBounds(16, top, 0, 0);
  };
  auto edit = [this](const char* name, int top) {
    auto* e = new TEdit(this, name);
    e->SetBounds(130, top, 180, 21);
    // Each edit is capped at the account field length, so typed text cannot be longer than a
    // BettingAccount field is meant to hold.
    e->SetMaxLength(static_cast<int>(kBettingAccountFieldLength));
    return e;
  };
  label("INetLbl", "ＩＮＥＴ－ＩＤ", 19);
  INetEdit = edit("INetEdit", 16);
  label("KanyushaLbl", "加入者番号", 49);
  KanyushaEdit = edit("KanyushaEdit", 46);
  label("PArsLbl", "Ｐ－ＡＲＳ番号", 79);
  PArsEdit = edit("PArsEdit", 76);
  PArsEdit->SetPasswordChar('*');
  label("NoteLbl1", "セキュリティ保持のため、暗証番号の設定はできません。", 112);
  label("NoteLbl2", "暗証番号は、起動するたびに御入力ください。", 130);

  KetteiBtn = new TButton(this, "KetteiBtn");
  KetteiBtn->SetCaption(J("決定"));
  KetteiBtn->SetBounds(150, 160, 76, 25);
  // The modal result ends ShowModal with mrOk, and SetDefault makes Enter press this button;
  // CancelBtn's SetCancel does the same for Esc with mrCancel.
  KetteiBtn->SetModalResult(mrOk);
  KetteiBtn->SetDefault(true);
  CancelBtn = new TButton(this, "CancelBtn");
  CancelBtn->SetCaption(J("キャンセル"));
  CancelBtn->SetBounds(234, 160, 76, 25);
  CancelBtn->SetModalResult(mrCancel);
  CancelBtn->SetCancel(true);
  OnShow = Handler(this, &TIPatSetteiForm::FormShow);
}

void TIPatSetteiForm::FormShow(TObject*) {
  CenterOnActiveForm();
  INetEdit->SetFocus();
}

bool EditBettingAccountModal(BettingAccount& account) {
  auto* form = new TIPatSetteiForm(nullptr);
  // The array order matches the account's indices: 0 is INetEdit, 1 is KanyushaEdit, 2 is
  // PArsEdit. Both loops index this three-element array by account.size(), so the account must not
  // have more than three fields.
  TEdit* edits[] = {form->INetEdit, form->KanyushaEdit, form->PArsEdit};
  for (std::size_t i = 0; i < account.size(); ++i) edits[i]->SetText(account[i]);
  const bool taken = form->ShowModal() == mrOk;
  if (taken) {
    // Only an OK close writes back; a cancel or Esc leaves the account exactly as it was passed
    // in.
    for (std::size_t i = 0; i < account.size(); ++i) account[i] = edits[i]->Text();
  }
  // The form was created without an owner, so it is released here whether or not the text was
  // taken.
  form->Release();
  return taken;
}

}  // namespace zk
