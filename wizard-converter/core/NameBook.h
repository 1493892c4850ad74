#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

// A map from names to small records, for the component names of an input
// file: open addressing over one array of 32-bit slots, each a hash tag above
// an entry number, the entries in insertion order and their names side by
// side in large blocks. Looking up a name not given out, as most are, reads
// one slot; on a large building that read is the lookup's whole cost, so the
// slots are kept small enough to stay in the core's cache (a node-based map,
// reading its bucket and a chain of nodes spread over the heap, took a sixth
// of the conversion). Entries and their names keep their address; none is
// ever removed.
template <typename Value>
class NameBook {
public:
    struct Entry {
        std::string_view first;
        Value second;
    };
    using iterator = Entry*;

    NameBook() = default;
    NameBook(const NameBook&) = delete;
    NameBook& operator=(const NameBook&) = delete;

    iterator end() { return nullptr; }
    std::size_t size() const { return size_; }

    iterator find(std::string_view name) {
        if (slots_.empty()) return nullptr;
        const std::uint64_t hash = Hash(name);
        const std::uint32_t tag = Tag(hash);
        for (std::size_t i = Home(hash);; i = (i + 1) & Mask()) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return nullptr;
            if (Matches(slot, tag, name)) return &At(slot & Mask());
        }
    }

    // The entry of the name, made with value when there was none; true when made.
    std::pair<iterator, bool> emplace(std::string_view name, Value value) {
        if ((size_ + 1) * 4 > slots_.size() * 3) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
        const std::uint64_t hash = Hash(name);
        const std::uint32_t tag = Tag(hash);
        std::size_t i = Home(hash);
        for (;; i = (i + 1) & Mask()) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) break;
            if (Matches(slot, tag, name)) return {&At(slot & Mask()), false};
        }
        if (size_ % kBlockEntries == 0) blocks_.push_back(std::make_unique<Entry[]>(kBlockEntries));
        Entry& entry = At(++size_);
        entry.first = Keep(name);
        entry.second = std::move(value);
        slots_[i] = (tag << bits_) | static_cast<std::uint32_t>(size_);
        return {&entry, true};
    }

    Value& operator[](std::string_view name) { return emplace(name, Value{}).first->second; }

    void reserve(std::size_t count) {
        std::size_t size = 64;
        while (size * 3 < count * 4) size *= 2;
        if (size > slots_.size()) Rehash(size);
    }

private:
    static constexpr std::size_t kBlockEntries = 1024;  // entries per block
    static constexpr std::size_t kNameBlock = 64 * 1024;  // bytes of names per block

    static std::uint64_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }
    // The slot's tag: bits of the hash the home slot does not use, as many
    // as the entry number leaves free.
    std::uint32_t Tag(std::uint64_t hash) const { return static_cast<std::uint32_t>(hash) >> bits_; }
    std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> (64 - bits_)); }
    std::size_t Mask() const { return slots_.size() - 1; }
    bool Matches(std::uint32_t slot, std::uint32_t tag, std::string_view name) {
        return (slot >> bits_) == tag && At(slot & Mask()).first == name;
    }
    // Entry number n, 1-based.
    Entry& At(std::size_t n) { return blocks_[(n - 1) / kBlockEntries][(n - 1) % kBlockEntries]; }

    // A copy of the name that stays where it is.
    std::string_view Keep(std::string_view name) {
        if (name.empty()) return {};
        char* at = nullptr;
        if (name.size() > kNameBlock / 4) {
            names_.emplace_back(new char[name.size()]);
            at = names_.back().get();
        } else {
            if (openLeft_ < name.size()) {
                names_.emplace_back(new char[kNameBlock]);
                open_ = names_.back().get();
                openLeft_ = kNameBlock;
            }
            at = open_;
            open_ += name.size();
            openLeft_ -= name.size();
        }
        std::memcpy(at, name.data(), name.size());
        return {at, name.size()};
    }

    void Rehash(std::size_t size) {
        int bits = 0;
        while ((std::size_t{1} << bits) < size) ++bits;
        // A slot holds an entry number below the slot count and a tag above it.
        if (bits > 31) throw std::length_error("too many component names");
        std::vector<std::uint32_t>(size, 0).swap(slots_);
        bits_ = bits;
        for (std::size_t n = 1; n <= size_; ++n) {
            const std::uint64_t hash = Hash(At(n).first);
            std::size_t i = Home(hash);
            while (slots_[i] != 0) i = (i + 1) & Mask();
            slots_[i] = (Tag(hash) << bits_) | static_cast<std::uint32_t>(n);
        }
    }

    std::vector<std::unique_ptr<Entry[]>> blocks_;
    std::vector<std::unique_ptr<char[]>> names_;
    char* open_ = nullptr;  // where the block being filled has room
    std::size_t openLeft_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint32_t> slots_;  // a power of two, at most three quarters used; 0: free
    int bits_ = 0;
};
