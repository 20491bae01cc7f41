// The message box as the user sees it: a modal dialog of our own look with the text, an
// icon for the box's kind and its set of buttons. DrawnMessageBoxSink shows every box this
// way; a box asked for from another thread is shown by the user-interface thread while
// the asking thread waits for the answer.
#pragma once

#include "platform/ui/system/MessageBox.h"
#include "platform/ui/system/Window.h"

#include <thread>

// Shows one box on the user-interface thread and returns the button chosen.
int ShowDrawnMessageBox(const MessageBoxRequest& request);

// Install it (on the user-interface thread) to have every box drawn; the previous sink
// comes back when it goes.
class DrawnMessageBoxSink : public MessageBoxSink {
  public:
    DrawnMessageBoxSink();
    ~DrawnMessageBoxSink() override;
    DrawnMessageBoxSink(const DrawnMessageBoxSink&) = delete;
    DrawnMessageBoxSink& operator=(const DrawnMessageBoxSink&) = delete;

    int Show(const MessageBoxRequest& request) override;

  private:
    MessageBoxSink* previous_ = nullptr;
    HWND relay_ = nullptr; // receives the boxes other threads ask for
    std::thread::id uiThread_;
};
