// The one look of every control, dialog and box this library draws: the user-interface
// font (legible with Japanese text), raised and sunken edges, check marks, radio dots and
// arrow glyphs, all on the drawing layer.
#pragma once

#include "platform/base/WinTypes.h"

namespace look {

// The shared user-interface font (9 points of the Japanese proportional gothic face).
HFONT UiFont();
HFONT UiBoldFont();
// Line height of a font on the screen.
int LineHeight(HFONT font);

void Fill(HDC dc, const RECT& r, COLORREF color);
void Frame(HDC dc, const RECT& r, COLORREF color);
// Two-pixel 3-D edges: raised for buttons, sunken for fields; pressed buttons are sunken.
void RaisedEdge(HDC dc, const RECT& r);
void SunkenEdge(HDC dc, const RECT& r);
void PressedEdge(HDC dc, const RECT& r);
// An etched line box (group boxes, etched frames).
void EtchedFrame(HDC dc, const RECT& r);
// Text with the font, colour and format; background transparent.
void Text(HDC dc, const char* text, RECT r, UINT format, COLORREF color, HFONT font = nullptr);
// A face-coloured push button with its text, in the given state.
void PushButton(HDC dc, const RECT& r, const char* text, bool pressed, bool isDefault, bool focused,
                bool enabled, HFONT font = nullptr);
void CheckBox(HDC dc, const RECT& box, UINT checkState, bool enabled);
void RadioDot(HDC dc, const RECT& box, bool checked, bool enabled);
enum class Arrow { Up, Down, Left, Right };
void ArrowGlyph(HDC dc, const RECT& r, Arrow direction, bool enabled);
// A scroll-bar style arrow button.
void ArrowButton(HDC dc, const RECT& r, Arrow direction, bool pressed, bool enabled);
void FocusRect(HDC dc, const RECT& r);

} // namespace look
