#pragma once
// The frame the data-analysis page's small dialogs share: caption, a fixed border with the close
// button only, keys seen by the form first, the dialogs' face and client size.

#include <string_view>

#include "platform/text/cp932.h"
#include "platform/vcl/vcl.h"

namespace zk {

inline void SetUpDialogFrame(TForm& form, std::string_view captionUtf8, int width, int height,
                             TBorderStyle border = bsSingle) {
  form.SetCaption(J(captionUtf8));
  form.SetBorderStyle(border);
  form.SetBorderIcons(biSystemMenu);
  form.SetKeyPreview(true);
  form.Font().SetName(J("ＭＳ Ｐゴシック"));
  form.Font().SetHeight(-12);
  form.SetClientSize(width, height);
}

}  // namespace zk
