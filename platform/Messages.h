#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Message boxes go through a sink: GUI programs install a dialog sink, tests a
// recording one; the default writes to standard error and answers at once.

// Button sets, icons and answers with their Windows values.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
                   MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
                   MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40;
// Not a Windows set: Abort and Ignore alone, the load-shape processor's error
// dialog (a Retry there would only close the box).
constexpr unsigned MB_ABORTIGNORE = 0x7;
constexpr unsigned MB_TYPEMASK = 0xF, MB_ICONMASK = 0xF0;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

namespace plat {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows text; returns the button chosen (IDOK, IDYES, ...).
    virtual int Show(const std::string& text, const std::string& caption, unsigned type) = 0;
};

// The first button of a button set: what a sink answers when nobody chooses.
int DefaultAnswer(unsigned type);

// Writes "caption: text" to standard error and answers the default button.
class StderrMessageSink : public MessageSink {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
};

// Keeps every message; answers from a script, then the default button.
class RecordingMessageSink : public MessageSink {
public:
    struct Message {
        std::string text;
        std::string caption;
        unsigned type;
    };
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
    void QueueAnswer(int answer);
    std::vector<Message> Messages() const;
    std::vector<std::string> Texts() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    std::deque<int> answers_;
};

// The process-wide sink; nullptr restores the standard-error sink.
void SetMessageSink(MessageSink* sink);
MessageSink& GetMessageSink();

// Installs a sink for a scope and restores the previous one.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink* sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

// The application's caption for boxes shown without one.
void SetAppCaption(const std::string& caption);
std::string AppCaption();

}  // namespace plat

int AfxMessageBox(const std::string& text, unsigned type = MB_OK);
int MessageBox(const std::string& text, const std::string& caption, unsigned type = MB_OK);
