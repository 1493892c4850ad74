#pragma once
#include "platform/Messages.h"

// The platform's message boxes as Qt message boxes: the button set and icon
// of the type, the caption (or the application's), the answer as the button's
// ID. Needs a QApplication; installed only by the interactive program.
namespace curvato {

class QtMessageSink : public plat::MessageSink {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
};

}  // namespace curvato
