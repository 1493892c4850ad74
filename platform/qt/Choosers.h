#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// File and folder choosers behind one small interface: programs take a
// Choosers&, the program's start gives them QtChoosers, tests give them
// ScriptedChoosers so no test opens a real dialog.
namespace plat {

struct ChooserRequest {
    std::string caption;           // the chooser's title; empty: the system's
    std::string folder;            // where it opens; empty: the working folder
    std::string fileName;          // proposed file name (save)
    std::string filter;            // Qt filter, e.g. "CSV files (*.csv)"; empty: every file
    std::string defaultSuffix;     // added to a saved name without one, e.g. "csv"
    bool confirmOverwrite = true;  // save: ask before choosing an existing file
};

class Choosers {
public:
    virtual ~Choosers() = default;
    // Each returns the chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFile(QWidget* parent, const ChooserRequest& request) = 0;
    virtual std::optional<std::string> SaveFile(QWidget* parent, const ChooserRequest& request) = 0;
    virtual std::optional<std::string> Folder(QWidget* parent, const ChooserRequest& request) = 0;
};

// Qt's own dialogs, modal over the parent.
class QtChoosers : public Choosers {
public:
    std::optional<std::string> OpenFile(QWidget* parent, const ChooserRequest& request) override;
    std::optional<std::string> SaveFile(QWidget* parent, const ChooserRequest& request) override;
    std::optional<std::string> Folder(QWidget* parent, const ChooserRequest& request) override;
};

// Answers from a script in the order queued, whatever kind was asked; an
// empty script answers as a cancel. Keeps every request it was asked.
class ScriptedChoosers : public Choosers {
public:
    enum class Kind { OpenFile, SaveFile, Folder };
    struct Asked {
        Kind kind;
        ChooserRequest request;
    };

    void Choose(const std::string& path) { answers_.push_back(path); }
    void Cancel() { answers_.push_back(std::nullopt); }
    const std::vector<Asked>& Requests() const { return asked_; }
    // Answers queued and not yet asked for.
    size_t Pending() const { return answers_.size(); }

    std::optional<std::string> OpenFile(QWidget*, const ChooserRequest& request) override {
        return Answer(Kind::OpenFile, request);
    }
    std::optional<std::string> SaveFile(QWidget*, const ChooserRequest& request) override {
        return Answer(Kind::SaveFile, request);
    }
    std::optional<std::string> Folder(QWidget*, const ChooserRequest& request) override {
        return Answer(Kind::Folder, request);
    }

private:
    std::optional<std::string> Answer(Kind kind, const ChooserRequest& request);

    std::deque<std::optional<std::string>> answers_;
    std::vector<Asked> asked_;
};

}  // namespace plat
