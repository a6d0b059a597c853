#pragma once
// The Qt side of the component layer, for the layer itself, its test support and its tests.
// Forms and logic code never include this header (their targets do not even see Qt's headers).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/vcl/vcl.h"

namespace zk::qt {

// Texts: CP932 <-> QString.
QString ToQ(std::string_view cp932);
std::string FromQ(const QString& text);

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
// The Qt font for a font on a device of the given resolution (family through the font map).
QFont ToQFont(const TFont& font, int pixelsPerInch = 96);
Qt::CursorShape ToQCursor(TCursor cursor);

// Keys: Qt key (with its modifiers, for the keypad) -> virtual key code (0 when none), back.
int KeyToVk(int qtKey, Qt::KeyboardModifiers modifiers);
int VkToKey(int vk);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The widget of a control (a form: its window).
QWidget* WidgetOf(const TControl& control);
// Where the control's children lie and its mouse coordinates count from (a form: its client
// area below the menu bar).
QWidget* ClientOf(const TControl& control);
// Where the control's mouse coordinates count from (a form: its client area; else its widget).
QWidget* OriginOf(const TControl& control);
// The control a widget belongs to (the nearest registered one up to its window), or null.
TControl* ControlOf(const QWidget* widget);
// The form of a top-level window, or null.
TForm* FormOfWindow(const QWidget* window);
// A copy of a bitmap's picture.
QImage ImageOf(TBitmap& bitmap);
// What a control shows on screen, rendered now (a form: its client area and menu).
QImage GrabControl(TControl& control);

// Every modal window and dialog passes through here first; a hook (the test support's modal
// driver) may answer it instead of the user.
struct ModalRequest {
  enum Kind { Form, OpenFile, SaveFile, Print, Folder, MessageBox };
  Kind kind = Form;
  TForm* form = nullptr;            // Form
  TCommonDialog* dialog = nullptr;  // OpenFile, SaveFile, Print, Folder
  std::string caption;              // CP932
  std::string text;                 // MessageBox
  int flags = 0;                    // MessageBox
  // Form: closes the form when its ModalResult is set (asking OnCloseQuery and OnClose) and
  // tells whether it closed.
  std::function<bool()> tryClose;
};
// Returns the answer (a modal result, IDYES …, or 1 / 0 for a dialog confirmed / cancelled),
// or nothing to let the user answer.
using ModalHook = std::function<std::optional<int>(ModalRequest&)>;
void SetModalHook(ModalHook hook);

// Screen size seen by TScreen (0, 0: the real screen), for tests of placement.
void SetScreenSizeOverride(int width, int height);

}  // namespace zk::qt
