/*
 * Shows how many impacts a deletion would remove, with the text of a list file beneath, and
 * returns the user's decision as the dialog result. The constructor builds the empty controls;
 * OnInitDialog fills them from m_nImpactCount and m_strListFile, so both must be set before it is
 * called.
 */
#include "controller/ui/DialogCancelDelOp.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "platform/Messages.h"
#include "platform/StringUtil.h"

CDialogCancelDelOp::CDialogCancelDelOp(QWidget* parent) : QDialog(parent) {
    setWindowTitle("List Of Records That Will Be Deleted, Option To Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Records Selected For Deletion In Tresk2008 Database", this));
    auto* listBox = new QGroupBox(this);
    auto* listLayout = new QVBoxLayout(listBox);
    m_richEdit = new QPlainTextEdit(listBox);
    m_richEdit->setObjectName("1002");
    m_richEdit->setReadOnly(true);
    // Each line of the file stays on one row, and long ones scroll sideways.
    m_richEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    listLayout->addWidget(m_richEdit);
    layout->addWidget(listBox, 1);
    auto* question = new QGroupBox("Cancel/Proceed ??", this);
    auto* questionLayout = new QVBoxLayout(question);
    m_message = new QLabel(question);
    m_message->setObjectName("1003");
    m_message->setWordWrap(true);
    questionLayout->addWidget(m_message);
    layout->addWidget(question);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK To Del", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton("Cancel Del", QDialogButtonBox::RejectRole)->setObjectName("2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 420);
}

// The count comes from the caller and is not compared with the list: 12 reads "found 12 impacts"
// whatever the file holds.
void CDialogCancelDelOp::OnInitDialog() {
    m_message->setText(QString::fromStdString(
        plat::Format("Delete selected command found %d impacts (and loadshapes) in Tresk2008 database which will be "
                     "deleted if OK is selected, else select CANCEL to cancel deletions",
                     m_nImpactCount)));
    std::ifstream file(m_strListFile, std::ios::binary);
    if (!file) {
        // The dialog stays usable without the file: the count text is already set and the list is
        // left empty.
        AfxMessageBox("Could not open file");
        m_richEdit->clear();
        return;
    }
    std::ostringstream whole;
    whole << file.rdbuf();
    QString text = QString::fromStdString(whole.str());
    // The binary read keeps carriage returns, so CRLF pairs are reduced to plain line ends here.
    // An empty file gives an empty list and no message.
    text.replace("\r\n", "\n");
    m_richEdit->setPlainText(text);
}
