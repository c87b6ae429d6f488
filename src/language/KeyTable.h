#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace partsong {

// A read-only map from non-zero 32-bit keys to 32-bit values: open
// addressing with linear probing at a load of at most one half, so a lookup
// is usually one cache line.
class KeyTable {
public:
    template <class Values>
    void build(const std::vector<std::uint32_t>& keys, const Values& values) {
        const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, keys.size() * 2));
        slots_.assign(capacity, {});
        mask_ = static_cast<std::uint32_t>(capacity - 1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::uint32_t at = slotOf(keys[i]);
            while (slots_[at].key != 0) at = (at + 1) & mask_;
            slots_[at] = {keys[i], static_cast<std::uint32_t>(values[i])};
        }
    }

    // Starts loading the cache line where `key` would be, so that many
    // lookups can wait on memory at once.
    void prefetch(std::uint32_t key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[slotOf(key)]);
    }

    // The value of `key`, or nullptr.
    const std::uint32_t* find(std::uint32_t key) const {
        if (slots_.empty()) return nullptr;
        for (std::uint32_t at = slotOf(key);; at = (at + 1) & mask_) {
            const Slot& s = slots_[at];
            if (s.key == key) return &s.value;
            if (s.key == 0) return nullptr;
        }
    }

private:
    struct Slot {
        std::uint32_t key = 0;
        std::uint32_t value = 0;
    };
    std::uint32_t slotOf(std::uint32_t key) const { return (key * 0x9E3779B1u) & mask_; }

    std::vector<Slot> slots_;
    std::uint32_t mask_ = 0;
};

}  // namespace partsong
