#pragma once
// Maps originals to their copies while a hierarchy is copied (World::Instantiate): each object and
// component of the original to its copy, so that handles inside the copy can be pointed at the
// copy. An open-addressed table of pointers in one block: sized once for the parts of the copy
// (reserve), an insert or a look-up is a hash and a short probe, with no allocation per entry.
// Entries are removed all at once (clear, in time proportional to the entries, keeping the block
// for the next copy). A look-up of a key that was not inserted finds nothing.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {

class Object;

class ObjectRemap {
public:
    struct Entry {
        const Object* first = nullptr;
        Object* second = nullptr;
    };

    // Room for `count` entries without growing.
    void reserve(size_t count) {
        if (count > Capacity()) Rehash(SlotsFor(count));
    }
    size_t size() const { return _used.size(); }
    // Empties the table and keeps its room.
    void clear() {
        for (uint32_t slot : _used) _slots[slot] = {};
        _used.clear();
    }

    // The copy of `original`, inserted as nullptr when it has none yet.
    Object*& operator[](const Object* original) {
        if (_used.size() + 1 > Capacity()) Rehash(SlotsFor(_used.size() + 1));
        const size_t slot = Probe(original);
        Entry& entry = _slots[slot];
        if (!entry.first) {
            entry.first = original;
            _used.push_back(static_cast<uint32_t>(slot));
        }
        return entry.second;
    }
    // The entry of `original`, or end().
    const Entry* find(const Object* original) const {
        if (_slots.empty() || !original) return end();
        const Entry& entry = _slots[Probe(original)];
        return entry.first ? &entry : end();
    }
    const Entry* end() const { return nullptr; }
    // std::out_of_range when `original` has no entry.
    Object* at(const Object* original) const {
        const Entry* entry = find(original);
        if (!entry) throw std::out_of_range("ObjectRemap: no copy of this object");
        return entry->second;
    }

private:
    // At most half the slots full, so probes stay short.
    size_t Capacity() const { return _slots.size() / 2; }
    static size_t SlotsFor(size_t count) {
        size_t slots = 16;
        while (slots / 2 < count) slots *= 2;
        return slots;
    }
    // The slot holding `key`, or the empty slot where it would go.
    size_t Probe(const Object* key) const {
        const size_t mask = _slots.size() - 1;
        size_t slot = Hash(key) & mask;
        while (_slots[slot].first && _slots[slot].first != key) slot = (slot + 1) & mask;
        return slot;
    }
    static size_t Hash(const Object* key) {
        uint64_t bits = reinterpret_cast<uintptr_t>(key);
        return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20);
    }
    void Rehash(size_t slots) {
        std::vector<Entry> old = std::exchange(_slots, std::vector<Entry>(slots));
        _used.reserve(Capacity());
        for (uint32_t& used : _used) {
            const Entry& entry = old[used];
            used = static_cast<uint32_t>(Probe(entry.first));
            _slots[used] = entry;
        }
    }

    std::vector<Entry> _slots;
    std::vector<uint32_t> _used;  // the slots in use, in order of insertion
};

}  // namespace Engine
