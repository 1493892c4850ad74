#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

// The check-list popup of a column title.
class TSelectBoxForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectBoxForm(QWidget* parent = nullptr);
    QLabel* Panel4;  // hidden: the column's field name
    QWidget* Panel1;
    QCheckBox* CheckBox1;
    QListWidget* CheckListBox1;
    QWidget* Panel2;
    QPushButton* btnOkay;
    QPushButton* btnCancel;
    QStringList SelectChkList;  // the ticked values, set by "Okay"

    void AddItems(const QStringList& values);
    void SetChecked(int row, bool on);
    void btnOkayClick();
    void CheckBox1Click();
};

// The single-choice popup of a column title.
class TSelectListForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectListForm(QWidget* parent = nullptr);
    QLabel* Panel4;
    QListWidget* ListBox1;
    QWidget* Panel2;
    QPushButton* Button1;
    QPushButton* Button2;
    QStringList SelectList;  // the selected value, set by "Okay"

    void Button1Click();
};
