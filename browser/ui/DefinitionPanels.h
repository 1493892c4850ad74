#pragma once
#include <QScrollArea>

// A list above a scrolling panel of definition parts, in a splitter: the
// panel takes what its shown parts need, up to two thirds; the list the rest.
void ArrangeDefinitionPanels(QScrollArea* scroll);
