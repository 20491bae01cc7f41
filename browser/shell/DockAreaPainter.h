// The bars of the browser paint the part of their dock side that no bar and no view covers
// white, so the gaps between bars in a row match the bars' look.
#pragma once

class CControlBar;

class CDockAreaPainter {
  public:
    // When `bar` is docked: the band of its side (the frame's client width by the rows of
    // that side, 2 pixels taller), less the view and every visible docked bar, filled white
    // on the frame.
    static void PaintFree(CControlBar& bar);
};
