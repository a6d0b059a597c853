#pragma once
// The component layer: everything a form needs. Includes no Qt header.

#include "platform/text/cp932.h"
#include "platform/vcl/canvas_recording.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/font_map.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/strings.h"
#include "platform/vcl/types.h"
