// A library with its own hidden copy of the platform that shows a message.
#include "platform/Export.h"
#include "platform/Messages.h"

extern "C" TRESK_EXPORT int SinkProbeShow(const char* text) { return MessageBox(text, "Probe", MB_YESNO); }
