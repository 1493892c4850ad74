#pragma once
#include <QPlainTextEdit>
#include <QWidget>

#include "browser/ui/Environment.h"

// The start-up window that lists what start-up is doing.
class TSplashScreen : public QWidget, public mirvane::StartupLog {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);
    void AddLine(const std::string& line) override;
    QStringList Lines() const;
    QPlainTextEdit* memStatus;
};
