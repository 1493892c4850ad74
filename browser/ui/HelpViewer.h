#pragma once
#include <QTextBrowser>

// Shows help HTML from the database; loads no file and follows no link.
class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};
