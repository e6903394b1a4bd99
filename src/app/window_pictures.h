#pragma once
// The pictures of the reader's bars, panels, buttons and icons. The words on the picture
// buttons are part of these pictures, drawn where the buttons lie.

#include "platform/font.h"

class TBitmap;

// The interface font: "MS Sans Serif", Height pixels high.
TFont InterfaceFont(int Height, bool Bold, TColor Colour);

enum TMediaIcon { miPicture, miSound, miVideo, miWebLink, miProgram };

// Top bar, 796 by 23: the words over ButtonLayer1 to ButtonLayer5, a loudspeaker, a window
// and a cross over ButtonLayer7 to ButtonLayer9.
void PaintTopBar(TBitmap* Picture);
// Bottom bar, 796 by 37: a light frame under the search box, Поиск and Интернет under the
// search buttons.
void PaintBottomBar(TBitmap* Picture);
// Bookmark panel, 91 by 39: Добавить and Настроить.
void PaintMarksPanel(TBitmap* Picture);
// Paging bar, 121 by 20: назад and далее with two arrow heads.
void PaintPagingBar(TBitmap* Picture);
// The wait picture, 237 by 38: ПОДОЖДИТЕ ...
void PaintWaitPicture(TBitmap* Picture);
// Bookmark button N, 19 by 28: a ribbon with its number.
void PaintBookMarkButton(TBitmap* Picture, int N);
// Media-list icons, 24 by 16.
void PaintMediaIcon(TBitmap* Picture, TMediaIcon Kind);
// The chooser, 400 by 171: a blue gradient under a red title strip.
void PaintChooserBackground(TBitmap* Picture);
// The slide show's strip, 794 by 20, that the slide title and note lie on.
void PaintSlideStrip(TBitmap* Picture);
