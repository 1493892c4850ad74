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
// file. The entries are kept in insertion order, their names side by side
// in large blocks; each keeps its address, and none is ever removed.
//
// Looking up a name not given out, as most are, costs one slot read, and on
// a large building that read missed every cache, a tenth of the conversion.
// So the slots are kept on shelves by the name's first four characters: the
// components of one shell are named together and share its prefix ("B12 "),
// so the slots a shell's names touch are few and stay in cache. Each shelf
// is a table of its own (open addressing, linear probing) holding each
// name's 32-bit hash and entry number.
template <typename Value>
class NameBook {
public:
    struct Entry {
        std::string_view first;
        Value second;
    };
    using iterator = Entry*;

    NameBook() : shelves_(kShelves) {}
    NameBook(const NameBook&) = delete;
    NameBook& operator=(const NameBook&) = delete;

    iterator end() { return nullptr; }
    std::size_t size() const { return size_; }

    iterator find(std::string_view name) {
        const Shelf& shelf = ShelfOf(name);
        if (shelf.slots.empty()) return nullptr;
        const std::uint32_t hash = Hash(name);
        for (std::size_t i = shelf.Home(hash);; i = (i + 1) & shelf.Mask()) {
            const Slot& slot = shelf.slots[i];
            if (slot.entry == 0) return nullptr;
            if (slot.hash == hash && At(slot.entry).first == name) return &At(slot.entry);
        }
    }

    // The entry of the name, made with value when there was none; true when made.
    std::pair<iterator, bool> emplace(std::string_view name, Value value) {
        Shelf& shelf = ShelfOf(name);
        if ((shelf.count + 1) * 4 > shelf.slots.size() * 3) shelf.Grow();
        const std::uint32_t hash = Hash(name);
        std::size_t i = shelf.Home(hash);
        for (;; i = (i + 1) & shelf.Mask()) {
            const Slot& slot = shelf.slots[i];
            if (slot.entry == 0) break;
            if (slot.hash == hash && At(slot.entry).first == name) return {&At(slot.entry), false};
        }
        if (size_ == UINT32_MAX) throw std::length_error("too many component names");
        if (size_ % kBlockEntries == 0) blocks_.push_back(std::make_unique<Entry[]>(kBlockEntries));
        Entry& entry = At(static_cast<std::uint32_t>(++size_));
        entry.first = Keep(name);
        entry.second = std::move(value);
        shelf.slots[i] = Slot{hash, static_cast<std::uint32_t>(size_)};
        ++shelf.count;
        return {&entry, true};
    }

    Value& operator[](std::string_view name) { return emplace(name, Value{}).first->second; }

    // Room for count entries.
    void reserve(std::size_t count) { blocks_.reserve(count / kBlockEntries + 1); }

private:
    static constexpr int kShelfBits = 10;
    static constexpr std::size_t kShelves = std::size_t{1} << kShelfBits;
    static constexpr std::size_t kBlockEntries = 1024;    // entries per block
    static constexpr std::size_t kNameBlock = 64 * 1024;  // bytes of names per block

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;  // number of the entry, 1-based; 0: free
    };
    struct Shelf {
        std::vector<Slot> slots;  // a power of two, at most three quarters used
        std::size_t count = 0;
        int bits = 0;

        std::size_t Mask() const { return slots.size() - 1; }
        std::size_t Home(std::uint32_t hash) const { return static_cast<std::size_t>(hash >> (32 - bits)); }
        void Grow() {
            std::vector<Slot> old(slots.empty() ? 16 : slots.size() * 2);
            old.swap(slots);
            bits = 0;
            while ((std::size_t{1} << bits) < slots.size()) ++bits;
            for (const Slot& slot : old) {
                if (slot.entry == 0) continue;
                std::size_t i = Home(slot.hash);
                while (slots[i].entry != 0) i = (i + 1) & Mask();
                slots[i] = slot;
            }
        }
    };

    static std::uint32_t Hash(std::string_view name) {
        const std::uint64_t hash = std::hash<std::string_view>{}(name);
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }
    // The shelf of the name's first four characters (fewer in a shorter name).
    Shelf& ShelfOf(std::string_view name) {
        std::uint32_t key = static_cast<std::uint32_t>(name.size() < 4 ? name.size() : 4);
        for (std::size_t i = 0; i < 4 && i < name.size(); ++i)
            key = key * 0x01000193u ^ static_cast<unsigned char>(name[i]);
        return shelves_[(key * 2654435769u) >> (32 - kShelfBits)];
    }
    // Entry number n, 1-based.
    Entry& At(std::uint32_t n) { return blocks_[(n - 1) / kBlockEntries][(n - 1) % kBlockEntries]; }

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

    std::vector<Shelf> shelves_;
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    std::vector<std::unique_ptr<char[]>> names_;
    char* open_ = nullptr;  // where the block being filled has room
    std::size_t openLeft_ = 0;
    std::size_t size_ = 0;
};
