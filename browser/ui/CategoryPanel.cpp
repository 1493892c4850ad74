/*
 * Builds a caption button above a client area of fixed height and shows or hides that area on each
 * click. Opening also emits a signal with the panel itself, so an owner can react; closing emits
 * none.
 */
#include "browser/ui/CategoryPanel.h"

#include <QVBoxLayout>

TCategoryPanel::TCategoryPanel(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)), client_(new QWidget(this)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_->setText(caption);
    header_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(header_);
    layout->addWidget(client_);
    client_->setFixedHeight(clientHeight_);
    client_->hide();
    connect(header_, &QToolButton::clicked, this, [this] {
        if (Expanded())
            Collapse();
        else
            Expand();
    });
}

void TCategoryPanel::SetClientHeight(int height) {
    clientHeight_ = height;
    client_->setFixedHeight(height);
}

void TCategoryPanel::Expand() {
    // Kept besides the widget's own state, because isVisible() is false as long as a parent is not
    // shown.
    expanded_ = true;
    client_->show();
    emit expanded(this);
}

void TCategoryPanel::Collapse() {
    expanded_ = false;
    client_->hide();
}
