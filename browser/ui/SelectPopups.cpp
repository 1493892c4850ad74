/*
 * Two small borderless popups for picking values from a list, one with check boxes and one with a
 * single choice. Both take their outer shape from Frame and add their own list. The caller fills
 * the list, runs the dialog and, once it is accepted, reads the result list, which is written only
 * on confirmation.
 */
#include "browser/ui/SelectPopups.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The frame both popups share: borderless, size limits, font, hidden column panel, bottom buttons.
QWidget* Frame(QDialog* form, QLabel*& panel4, QPushButton*& ok, QPushButton*& cancel, int height) {
    // Without a title bar there is no close button, so the two buttons below are the visible way
    // out.
    form->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    form->resize(182, height);
    form->setMinimumHeight(120);
    form->setMaximumHeight(400);
    form->setMaximumWidth(200);
    QFont f("Tahoma");
    f.setPixelSize(13);
    form->setFont(f);
    panel4 = new QLabel("column", form);
    panel4->hide();
    auto* bottom = new QWidget(form);
    bottom->setFixedHeight(33);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(4, 2, 4, 2);
    ok = new QPushButton("Okay", bottom);
    cancel = new QPushButton("Cancel", bottom);
    bl->addWidget(ok);
    bl->addWidget(cancel);
    // Cancel is wired here for both popups. The okay button is left to the constructors, since
    // each gathers its result differently before accepting.
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    return bottom;
}

}  // namespace

TSelectBoxForm::TSelectBoxForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SelectBoxForm");
    Panel2 = Frame(this, Panel4, btnOkay, btnCancel, 240);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(22);
    Panel1->setStyleSheet("background: white");
    auto* pl = new QHBoxLayout(Panel1);
    pl->setContentsMargins(4, 0, 4, 0);
    CheckBox1 = new QCheckBox("Select All", Panel1);
    pl->addWidget(CheckBox1);
    layout->addWidget(Panel1);
    CheckListBox1 = new QListWidget(this);
    layout->addWidget(CheckListBox1, 1);
    layout->addWidget(Panel2);
    // The ticks are collected before accept, so the result is ready when the dialog returns.
    connect(btnOkay, &QPushButton::clicked, this, [this] {
        btnOkayClick();
        accept();
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
}

// Appends to what is already listed, without looking for duplicates. The list owns the new items.
// Their flags leave out selection, so a row can be ticked but not highlighted.
void TSelectBoxForm::AddItems(const QStringList& values) {
    for (const auto& v : values) {
        auto* item = new QListWidgetItem(v, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The row must exist, from 0 to count - 1, as the item is used without a check.
void TSelectBoxForm::SetChecked(int row, bool on) {
    CheckListBox1->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TSelectBoxForm::btnOkayClick() {
    SelectChkList.clear();
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) SelectChkList << CheckListBox1->item(i)->text();
}

// Decides by the rows, not by the box's own tick: with 2 of 3 ticked, all become ticked; with 3 of
// 3, all are cleared. An empty list is left alone.
void TSelectBoxForm::CheckBox1Click() {
    bool all = true;
    for (int i = 0; i < CheckListBox1->count() && all; ++i) all = CheckListBox1->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < CheckListBox1->count(); ++i) SetChecked(i, !all);
}

TSelectListForm::TSelectListForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SelectListForm");
    Panel2 = Frame(this, Panel4, Button1, Button2, 238);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(Panel2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
}

// With no current row the dialog is still accepted, with an empty SelectList, so the caller must
// allow for that. A double click ends here too.
void TSelectListForm::Button1Click() {
    SelectList.clear();
    if (auto* item = ListBox1->currentItem()) SelectList << item->text();
    accept();
}
