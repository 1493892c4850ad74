#pragma once
#include <QToolButton>
#include <QWidget>

// One category panel of the support tables: a caption bar that expands and
// collapses it and a client area of a set height holding the table buttons.
class TCategoryPanel : public QWidget {
    Q_OBJECT
public:
    TCategoryPanel(const QString& name, const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return header_->text(); }
    QWidget* Client() const { return client_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int height);
    bool Expanded() const { return client_->isVisible() || expanded_; }
    void Expand();
    void Collapse();

signals:
    void expanded(TCategoryPanel* panel);

private:
    QToolButton* header_;
    QWidget* client_;
    int clientHeight_ = 10;
    bool expanded_ = false;
};
