// Lets the user stop long work that runs on the user-interface thread with a progress
// window up: what waits in the queue for that window (a click on its cancel button, say)
// is handled, mouse and key input meant for other windows is dropped, so that nothing else
// is started meanwhile.
#pragma once

class CProgressDlg;

// Handles the progress window's waiting messages; true when its cancel button (or Escape)
// was pressed.
bool PollProgressCancel(CProgressDlg& progress);
