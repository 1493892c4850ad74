/*
 * Sends message boxes to a sink and returns the button that sink answers with. Both free functions
 * at the end ask GetMessageSink, which tries this copy's own sink, then the running program's,
 * then standard error. The sink pointer is atomic and the caption has a mutex, so either can be
 * changed while other threads show messages. Installed sinks are not owned: they must stay alive
 * while installed.
 */
#include "platform/Messages.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace plat {
namespace {

std::atomic<MessageSink*> g_sink{nullptr};
std::string g_caption = "Tresk";
std::mutex g_captionMutex;

StderrMessageSink& StderrSink() {
    static StderrMessageSink sink;
    return sink;
}

}  // namespace
}  // namespace plat

// A shared library keeps a hidden copy of the platform of its own. Without a
// sink of its own it shows through the program's, found by this name, which
// executables export (top CMakeLists.txt): a message of the store reaches the
// program's window as a message box of the program would.
extern "C" __attribute__((visibility("default"))) plat::MessageSink* TreskProgramMessageSink() {
    return plat::g_sink.load();
}

namespace plat {
namespace {

MessageSink* ProgramSink() {
    using Lookup = MessageSink* (*)();
    // Looked up once per copy of the platform; only the function's address is kept, so a sink the
    // program installs later is still found.
    static const Lookup program = [] {
        auto found = reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, "TreskProgramMessageSink"));
        // Finding this copy's own function means GetMessageSink has already seen that sink empty,
        // so null leads on to standard error.
        return found == &TreskProgramMessageSink ? nullptr : found;
    }();
    return program ? program() : nullptr;
}

}  // namespace

// The mask drops the icon bits: MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 0x4 and answers
// IDYES. MB_OK and MB_OKCANCEL take the default branch.
int DefaultAnswer(unsigned type) {
    switch (type & MB_TYPEMASK) {
        case MB_ABORTRETRYIGNORE:
        case MB_ABORTIGNORE:
            return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

int StderrMessageSink::Show(const std::string& text, const std::string& caption, unsigned type) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(type);
}

int RecordingMessageSink::Show(const std::string& text, const std::string& caption, unsigned type) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back({text, caption, type});
    // Queued answers are used up in order, one per message, without a check against type.
    if (!answers_.empty()) {
        int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    return DefaultAnswer(type);
}

void RecordingMessageSink::QueueAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

std::vector<RecordingMessageSink::Message> RecordingMessageSink::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<std::string> RecordingMessageSink::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& m : messages_) texts.push_back(m.text);
    return texts;
}

void RecordingMessageSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
    answers_.clear();
}

void SetMessageSink(MessageSink* sink) { g_sink.store(sink); }

MessageSink& GetMessageSink() {
    MessageSink* sink = g_sink.load();
    if (!sink) sink = ProgramSink();
    return sink ? *sink : StderrSink();
}

// The old sink is saved before the new one is set, and nested scopes must end in reverse order to
// restore it.
ScopedMessageSink::ScopedMessageSink(MessageSink* sink) : previous_(g_sink.load()) { SetMessageSink(sink); }

ScopedMessageSink::~ScopedMessageSink() { SetMessageSink(previous_); }

void SetAppCaption(const std::string& caption) {
    std::lock_guard<std::mutex> lock(g_captionMutex);
    g_caption = caption;
}

std::string AppCaption() {
    std::lock_guard<std::mutex> lock(g_captionMutex);
    return g_caption;
}

}  // namespace plat

int AfxMessageBox(const std::string& text, unsigned type) {
    return plat::GetMessageSink().Show(text, plat::AppCaption(), type);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    return plat::GetMessageSink().Show(text, caption, type);
}
