#pragma once
// What the reader's windows are built of besides their pictures: plain panels and the colours
// that several windows share (red, green, blue).

#include "platform/types.h"
#include "platform/panel.h"

inline constexpr TColor kWindowCream = RGB(255, 229, 153);  // the windows' own background
inline constexpr TColor kBoxCream = RGB(255, 230, 174);     // search box, list texts
inline constexpr TColor kBodyBrown = RGB(60, 34, 39);       // body of the result and media windows
inline constexpr TColor kStripBrown = RGB(40, 24, 29);      // their caption strips
inline constexpr TColor kPanelBrown = RGB(63, 54, 44);      // the main window's lists and panel
inline constexpr TColor kBarPurple = RGB(65, 22, 38);       // its top and bottom bars
inline constexpr TColor kPanelPurple = RGB(65, 22, 32);     // bookmark manager, slide show
inline constexpr TColor kMarkSetRed = RGB(207, 37, 31);     // inside of the bookmark manager

// A panel at l, t of w by h on Parent, with neither bevel nor caption.
TPanel* NewPanel(TWinControl* Parent, int l, int t, int w, int h);
