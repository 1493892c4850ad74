/*
 * Feeds one harness's readers with its seeds and then with mutations of them, until the run count
 * or the time limit is reached. Control starts in main, which takes the target from
 * MakeFuzzTarget, silences message boxes, installs the death handlers and then hands each input to
 * target.run. The input is first copied into a global, because the handlers get no argument and
 * must still find what to save. Files named on the command line are read in place of seeds and
 * mutations, which is how a saved crash is replayed.
 */
#include "fuzz/FuzzDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Messages.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, Clang through __has_feature. The second
// test is nested because a compiler without __has_feature could not parse it in the same
// condition.
#define TRESK_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRESK_FUZZ_ASAN 1
#endif
#endif

// Weak, so that the program also links without a sanitizer runtime; the address is then null, and
// main tests it before the call.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

#ifdef TRESK_FUZZ_ASAN
// A count that sizes memory beyond this is a finding, not a slow run.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=2048:detect_leaks=1"; }
#endif

namespace fuzz {
namespace {

// The message boxes of a reader show nothing here.
class QuietSink : public plat::MessageSink {
public:
    // Answers at once, so a reader that reports an error doesn't wait for a user in the middle of
    // a run.
    int Show(const std::string&, const std::string&, unsigned) override { return 1; }
};

std::string gName;
// The copy has to be made before the reader starts, or a crash would save the previous input.
std::string gInput;
// Stays -1 while seeds or replayed files are read, so a crash on a seed of "key_file" is saved as
// "crash-key_file--1" and one in mutated run 17 as "crash-key_file-17".
long gRun = -1;

// Writes the input being read when the process dies; only async-signal-safe calls.
void SaveInput() {
    static char path[256];
    std::snprintf(path, sizeof path, "crash-%s-%ld", gName.c_str(), gRun);
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an error
    // or a write of nothing ends it with a shorter file.
    for (size_t done = 0; done < gInput.size();) {
        ssize_t n = ::write(fd, gInput.data() + done, gInput.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    const char note[] = "\nfuzz: the input is saved as ";
    (void)!::write(2, note, sizeof note - 1);
    (void)!::write(2, path, std::strlen(path));
    (void)!::write(2, "\n", 1);
}

// Saves first, then restores the default action and raises the signal again, so the process still
// ends by that signal and whoever started it sees a crash, not a normal exit.
void OnSignal(int sig) {
    SaveInput();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

const std::int32_t kInterestingWords[] = {
    0,       1,       -1,        2,         255,           256,           65535, 65536, 0x7fff, 0x8000,
    1 << 20, 1 << 30, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1, 8760,  8761,  -99999};

class Mutator {
public:
    // Keeps a reference to the target, which must outlive the mutator. The same seed and the same
    // target give the same sequence of inputs in one build.
    Mutator(std::uint64_t seed, const Target& target) : random_(seed), target_(target) {}

    std::string Next() {
        std::string s = Pick(target_.seeds);
        // One to four mutations are stacked on a fresh copy of a seed; inputs don't build on
        // earlier inputs.
        int steps = 1 + Below(4);
        for (int i = 0; i < steps; ++i) Mutate(s);
        // Insertions and joins can lengthen the text, so it is cut to 1048576 bytes at most.
        if (s.size() > kMaxInput) s.resize(kMaxInput);
        return s;
    }

private:
    static constexpr size_t kMaxInput = 1 << 20;

    // Gives 0 to n - 1, and 0 for n of 1 or less, which also avoids a division by zero.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    // A position inside the text, or 0 when it is empty. That 0 is valid for insert, resize and
    // substr but not for indexing, hence the tests for empty in the cases that touch a byte.
    size_t At(const std::string& s) { return s.empty() ? 0 : random_() % s.size(); }
    // The list must not be empty: Below would give 0 and there is no element to refer to. The
    // dictionary is tested before the call, and a target needs at least one seed.
    const std::string& Pick(const std::vector<std::string>& from) {
        return from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
    }

    void Mutate(std::string& s) {
        switch (Below(9)) {
            case 0:  // a bit
                if (!s.empty()) s[At(s)] ^= static_cast<char>(1 << Below(8));
                break;
            case 1: {  // a byte of an edge value
                static const unsigned char kBytes[] = {0, 1, 0x7f, 0x80, 0xff, '"', ',', ';', '\n', ' ', '-', '9'};
                if (!s.empty()) s[At(s)] = static_cast<char>(kBytes[Below(sizeof kBytes)]);
                break;
            }
            case 2: {  // a word of an edge value, where a length or count would stand
                std::int32_t w = kInterestingWords[Below(sizeof kInterestingWords / sizeof kInterestingWords[0])];
                // Rounds down to a multiple of 4, then wraps so that four bytes still fit. With 10
                // bytes, position 9 becomes 8 and 8 % 7 gives 1, so bytes 1 to 4 are overwritten.
                if (s.size() >= 4) std::memcpy(&s[At(s) / 4 * 4 % (s.size() - 3)], &w, 4);
                break;
            }
            case 3: {  // a dictionary word inserted
                if (target_.dictionary.empty()) break;
                s.insert(At(s), Pick(target_.dictionary));
                break;
            }
            case 4: {  // a piece removed
                if (s.empty()) break;
                size_t from = At(s);
                // Takes 1 to 64 bytes and stays inside the text: from position 90 of 100 it
                // removes 10 at most.
                s.erase(from, 1 + random_() % std::min<size_t>(s.size() - from, 64));
                break;
            }
            case 5: {  // a piece repeated
                if (s.empty()) break;
                size_t from = At(s);
                size_t n = 1 + random_() % std::min<size_t>(s.size() - from, 256);
                s.insert(At(s), s.substr(from, n));
                break;
            }
            case 6:  // cut short
                // The new length is below the old one unless the text is already empty, so this
                // step doesn't pad.
                s.resize(At(s));
                break;
            case 7: {  // the head of one seed and the tail of another
                const std::string& other = Pick(target_.seeds);
                s = s.substr(0, At(s)) + other.substr(At(other));
                break;
            }
            default: {  // a decimal number of an edge value in a text
                std::int32_t w = kInterestingWords[Below(sizeof kInterestingWords / sizeof kInterestingWords[0])];
                s.insert(At(s), std::to_string(w));
                break;
            }
        }
    }

    std::mt19937_64 random_;
    const Target& target_;
};

void Usage() {
    std::fprintf(stdout,
                 "usage: fuzz_%s [--runs N] [--seconds S] [--seed S] [input...]\n"
                 "  mutates the harness's seeds and reads each input (10000 runs unless given);\n"
                 "  inputs named on the command line are read once each instead\n",
                 gName.c_str());
}

}  // namespace

const std::string& WorkFolder() {
    // Never destroyed: the removal at exit still needs the name.
    static const std::string* folder = [] {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tresk-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        auto* made = new std::string(pattern);
        // Runs on a return from main and on std::exit, not when a signal ends the process, so a
        // crash leaves the folder behind. The error code overload keeps a failed removal from
        // throwing during exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(WorkFolder(), ec);
        });
        return made;
    }();
    return *folder;
}

std::string WriteInput(const std::string& name, const std::string& bytes) {
    std::string path = WorkFolder() + "/" + name;
    // The stream is a temporary, closed and flushed at the end of this statement, so a reader can
    // open the path as soon as it is returned. An earlier file of that name is replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace fuzz

int main(int argc, char** argv) {
    fuzz::Target target = MakeFuzzTarget();
    fuzz::gName = target.name;
    long runs = 10000;
    double seconds = 0;
    std::uint64_t seed = 1;
    std::vector<std::string> replay;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            fuzz::Usage();
            return 0;
        } else if (a == "--runs" && i + 1 < argc) {
            // An option without its value fails the i + 1 test and falls through to the unknown
            // option branch, which ends with code 2.
            runs = std::atol(argv[++i]);
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "fuzz_%s: unknown option %s\n", target.name.c_str(), a.c_str());
            return 2;
        } else {
            replay.push_back(a);
        }
    }
    static fuzz::QuietSink sink;
    plat::ScopedMessageSink quiet(&sink);
    // A sanitizer report ends the process without passing through the signal handlers, so saving
    // is hooked into the runtime as well.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(fuzz::SaveInput);
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::signal(sig, fuzz::OnSignal);
#ifndef TRESK_FUZZ_ASAN
    // Without the sanitizer's allocation limit, the address space is limited.
    rlimit limit{rlim_t(4) << 30, RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    auto runOne = [&](const std::string& input) {
        fuzz::gInput = input;
        // Readers have to deal with their own exceptions. One that gets here is treated like a
        // crash: the input is saved and the exit code is 1.
        try {
            target.run(input);
        } catch (...) {
            std::fprintf(stderr, "fuzz_%s: an exception left the readers\n", target.name.c_str());
            fuzz::SaveInput();
            std::exit(1);
        }
    };
    if (!replay.empty()) {
        for (const std::string& path : replay) {
            std::ifstream in(path, std::ios::binary);
            runOne(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::printf("fuzz_%s: %zu inputs read\n", target.name.c_str(), replay.size());
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    // Seeds go first and unchanged, so a reader that fails on a valid file shows it before any
    // mutation. Their time counts towards the limit in seconds.
    for (const std::string& s : target.seeds) runOne(s);
    fuzz::Mutator mutator(seed, target);
    long done = 0;
    for (; done < runs; ++done) {
        fuzz::gRun = done;
        runOne(mutator.Next());
        // Looked at between inputs only, so a slow input is finished and can overrun the limit; 0
        // seconds means no limit.
        if (seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
    }
    std::printf("fuzz_%s: %ld mutated inputs read (seed %llu)\n", target.name.c_str(), done,
                static_cast<unsigned long long>(seed));
    return 0;
}
