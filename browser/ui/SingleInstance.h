#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

// One running copy per program file: a lock file and a local socket, both
// named from the canonical program path. A later copy asks the running one
// to come forward and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance(const QString& programPath, const QString& lockFolder);
    ~SingleInstance() override;
    // True when this copy must stop (another copy runs and was asked to come forward).
    bool CheckPreviousInstance();
    void SetMainWindow(QWidget* window) { window_ = window; }
    const QString& Name() const { return name_; }
    static QString NameFor(const QString& programPath);

signals:
    void raiseRequested();

private:
    void OnConnection();
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QPointer<QWidget> window_;
};
