#include "browser/ui/DefinitionPanels.h"

#include <QSplitter>
#include <algorithm>

void ArrangeDefinitionPanels(QScrollArea* scroll) {
    auto* split = scroll ? qobject_cast<QSplitter*>(scroll->parentWidget()) : nullptr;
    // Before the page has its size the splitter would give the list nothing;
    // its resize arranges it again.
    if (!split || !scroll->widget() || !split->isVisible()) return;
    // The list keeps a third of the room; the panel scrolls beyond that.
    const int v = std::min(scroll->widget()->sizeHint().height() + 28, split->height() * 2 / 3);
    split->setSizes({std::max(split->height() - v - 10, 0), v});
}
