#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A map from names to small records, for the component names of an input
// file: open addressing over one array of hash tags and entry numbers, the
// entries in insertion order. Looking up a name not given out, as most are,
// reads one slot, where a node-based map reads its bucket and a chain of
// nodes spread over the heap: on a large building those misses took a sixth
// of the conversion. Entries keep their address; none is ever removed.
template <typename Value>
class NameBook {
public:
    struct Entry {
        std::string first;
        Value second;
    };
    using iterator = Entry*;

    iterator end() { return nullptr; }
    std::size_t size() const { return entries_.size(); }

    iterator find(std::string_view name) {
        if (slots_.empty()) return nullptr;
        const std::uint32_t tag = Tag(name);
        for (std::size_t i = Home(tag);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.entry == 0) return nullptr;
            if (slot.tag == tag && entries_[slot.entry - 1].first == name) return &entries_[slot.entry - 1];
        }
    }

    // The entry of the name, made with value when there was none; true when made.
    std::pair<iterator, bool> emplace(std::string_view name, Value value) {
        if ((entries_.size() + 1) * 4 > slots_.size() * 3) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
        const std::uint32_t tag = Tag(name);
        std::size_t i = Home(tag);
        for (;; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.entry == 0) break;
            if (slot.tag == tag && entries_[slot.entry - 1].first == name)
                return {&entries_[slot.entry - 1], false};
        }
        entries_.push_back(Entry{std::string(name), std::move(value)});
        slots_[i] = Slot{tag, static_cast<std::uint32_t>(entries_.size())};
        return {&entries_.back(), true};
    }

    Value& operator[](std::string_view name) { return emplace(name, Value{}).first->second; }

    void reserve(std::size_t count) {
        std::size_t size = 64;
        while (size * 3 < count * 4) size *= 2;
        if (size > slots_.size()) Rehash(size);
    }

private:
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t entry = 0;  // number of the entry, 1-based; 0: free
    };

    static std::uint32_t Tag(std::string_view name) {
        const std::uint64_t hash = std::hash<std::string_view>{}(name);
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }
    // Where a tag's probe starts: its top bits after a multiplicative mix.
    std::size_t Home(std::uint32_t tag) const {
        return static_cast<std::size_t>((tag * 2654435769u) >> (32 - bits_));
    }
    void Rehash(std::size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        bits_ = 0;
        while ((std::size_t{1} << bits_) < size) ++bits_;
        for (const Slot& slot : old) {
            if (slot.entry == 0) continue;
            std::size_t i = Home(slot.tag);
            while (slots_[i].entry != 0) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }

    std::deque<Entry> entries_;
    std::vector<Slot> slots_;  // a power of two, at most three quarters used
    int bits_ = 0;
};
