/*
 * Lays out radio buttons whose button group ID is their item index, so the checked ID serves
 * directly as the item index, -1 when none is checked.
 */
#include "loadshape/form/RadioGroup.h"

#include <QGridLayout>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    // Rounds up, and items fill column by column: five items in two columns give three rows, with
    // item 3 at the top of the second column.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_.addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
    }
    // idClicked follows clicks, not setChecked, so setItemIndex raises no itemClicked.
    connect(&group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const { return group_.checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < count()) {
        button(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; none needs it lifted.
    group_.setExclusive(false);
    for (auto* b : buttons_) b->setChecked(false);
    group_.setExclusive(true);
}

void RadioGroup::setItemCaptions(const QStringList& captions) {
    for (int i = 0; i < count() && i < captions.size(); ++i) button(i)->setText(captions[i]);
}
