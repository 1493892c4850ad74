#pragma once
#include "platform/Messages.h"

// The platform's message boxes as Qt message boxes: the button set and icon
// of the type, the caption (or the application's), the answer as the button's
// ID. Without a QApplication it answers the default button at once. A box
// asked for on another thread is shown on the GUI thread, and the asking
// thread waits for the answer (the GUI thread must keep running its event
// loop meanwhile). A Qt program installs it for its run
// (plat::ScopedMessageSink).
namespace plat {

class QtMessageSink : public MessageSink {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
};

}  // namespace plat
