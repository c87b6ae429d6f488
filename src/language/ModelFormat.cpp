#include "language/ModelFormat.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace partsong::modelformat {
namespace {

static_assert(std::endian::native == std::endian::little, "the model file is read in place as little-endian");

template <class T>
void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
void putAll(std::string& out, const std::vector<T>& values) {
    if (!values.empty()) out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Increasing keys as the gaps between them, seven bits a byte with the high
// bit set on all but a gap's last byte. Gaps are taken modulo 2^32, so that
// keys out of order still write (and are refused when read).
void putKeys(std::string& out, const std::vector<std::uint32_t>& keys) {
    std::uint32_t last = 0;
    for (const std::uint32_t key : keys) {
        std::uint32_t gap = key - last;
        last = key;
        for (; gap >= 0x80; gap >>= 7) out += static_cast<char>(gap | 0x80);
        out += static_cast<char>(gap);
    }
}

// Each row's length, from the row starts. A length over 255 cannot be a
// row of the model: it writes as 255 and the file is refused when read.
void putLengths(std::string& out, const std::vector<std::uint32_t>& starts) {
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        out += static_cast<char>(std::min<std::uint32_t>(starts[i + 1] - starts[i], 255));
}

// Reads forward through the bytes, refusing to go past their end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    template <class T>
    bool get(T& value) {
        if (bytes_.size() - at_ < sizeof value) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }

    template <class T>
    bool getAll(std::vector<T>& values, std::size_t count) {
        if ((bytes_.size() - at_) / sizeof(T) < count) return false;
        values.resize(count);
        if (count > 0) std::memcpy(values.data(), bytes_.data() + at_, count * sizeof(T));
        at_ += count * sizeof(T);
        return true;
    }

    // Reads `count` keys written by putKeys; false when the bytes end first or
    // a gap takes more than five bytes. `ordered` turns false when the keys
    // do not increase from 1 within 32 bits.
    bool getKeys(std::vector<std::uint32_t>& keys, std::size_t count, bool& ordered) {
        keys.clear();
        keys.reserve(std::min(count, bytes_.size() - at_));
        std::uint64_t last = 0;
        ordered = true;
        for (std::size_t k = 0; k < count; ++k) {
            std::uint64_t gap = 0;
            for (int shift = 0;; shift += 7) {
                if (at_ == bytes_.size() || shift > 28) return false;
                const auto byte = static_cast<std::uint8_t>(bytes_[at_++]);
                gap |= std::uint64_t{byte & 0x7Fu} << shift;
                if (!(byte & 0x80)) break;
            }
            if (gap == 0 || last + gap > 0xFFFFFFFFull) ordered = false;
            last = (last + gap) & 0xFFFFFFFFull;
            keys.push_back(static_cast<std::uint32_t>(last));
        }
        return true;
    }

    // Reads `count` row lengths as row starts, the first 0.
    bool getStarts(std::vector<std::uint32_t>& starts, std::size_t count) {
        if (bytes_.size() - at_ < count) return false;
        starts.assign(1, 0);
        starts.reserve(count + 1);
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t next = std::uint64_t{starts.back()} + static_cast<std::uint8_t>(bytes_[at_++]);
            if (next > 0xFFFFFFFFull) return false;
            starts.push_back(static_cast<std::uint32_t>(next));
        }
        return true;
    }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::uint32_t crcOf(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace

std::string write(const Contents& c) {
    std::string out;
    out.append(kMagic, sizeof kMagic);
    put(out, kVersion);
    put(out, c.scale);
    put(out, c.confidentMargin);
    put(out, static_cast<std::uint32_t>(c.keys.size()));
    put(out, static_cast<std::uint32_t>(c.weights.size()));
    putKeys(out, c.keys);
    putLengths(out, c.starts);
    putAll(out, c.classes);
    putAll(out, c.weights);
    put(out, static_cast<std::uint32_t>(c.lexiconKeys.size()));
    putKeys(out, c.lexiconKeys);
    putAll(out, c.lexiconTags);
    put(out, static_cast<std::uint32_t>(c.dictionaryKeys.size()));
    putKeys(out, c.dictionaryKeys);
    putAll(out, c.dictionaryBits);
    put(out, crcOf(out));
    return out;
}

std::string read(std::string_view bytes, Contents& c) {
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return "not a partsong tagger model";
    std::uint32_t storedCrc = 0;
    std::memcpy(&storedCrc, bytes.data() + bytes.size() - 4, 4);
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    if (crcOf(body) != storedCrc) return "checksum mismatch (the file is damaged)";

    Reader r(body.substr(sizeof kMagic));
    std::uint32_t version = 0, features = 0, weights = 0;
    if (!r.get(version)) return "truncated header";
    if (version != kVersion) return "unsupported model version " + std::to_string(version);
    if (!r.get(c.scale) || !r.get(c.confidentMargin) || !r.get(features) || !r.get(weights)) return "truncated header";
    if (!(c.scale > 0.0f) || !(c.confidentMargin >= 0.0f)) return "bad weight scale or margin";
    bool featuresOrdered = true, lexiconOrdered = true, dictionaryOrdered = true;
    if (!r.getKeys(c.keys, features, featuresOrdered) || !r.getStarts(c.starts, features) ||
        !r.getAll(c.classes, weights) || !r.getAll(c.weights, weights))
        return "sizes do not match the header";
    std::uint32_t lexicon = 0;
    if (!r.get(lexicon) || !r.getKeys(c.lexiconKeys, lexicon, lexiconOrdered) || !r.getAll(c.lexiconTags, lexicon))
        return "sizes do not match the header";
    std::uint32_t dictionary = 0;
    if (!r.get(dictionary) || !r.getKeys(c.dictionaryKeys, dictionary, dictionaryOrdered) ||
        !r.getAll(c.dictionaryBits, dictionary) || !r.atEnd())
        return "sizes do not match the header";
    if (!lexiconOrdered) return "lexicon keys out of order";
    if (!dictionaryOrdered) return "dictionary keys out of order";
    if (!featuresOrdered) return "feature keys out of order";
    if (c.starts.back() != weights) return "weight rows do not cover the weights";
    return {};
}

}  // namespace partsong::modelformat
