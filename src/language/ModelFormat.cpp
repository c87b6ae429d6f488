#include "language/ModelFormat.h"

#include <zlib.h>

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

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::uint32_t crcOf(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

bool increasingNonZero(const std::vector<std::uint32_t>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == 0 || (i > 0 && keys[i] <= keys[i - 1])) return false;
    return true;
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
    putAll(out, c.keys);
    putAll(out, c.starts);
    putAll(out, c.classes);
    putAll(out, c.weights);
    put(out, static_cast<std::uint32_t>(c.lexiconKeys.size()));
    putAll(out, c.lexiconKeys);
    putAll(out, c.lexiconTags);
    put(out, static_cast<std::uint32_t>(c.dictionaryKeys.size()));
    putAll(out, c.dictionaryKeys);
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
    if (!r.getAll(c.keys, features) || !r.getAll(c.starts, std::size_t{features} + 1) ||
        !r.getAll(c.classes, weights) || !r.getAll(c.weights, weights))
        return "sizes do not match the header";
    std::uint32_t lexicon = 0;
    if (!r.get(lexicon) || !r.getAll(c.lexiconKeys, lexicon) || !r.getAll(c.lexiconTags, lexicon))
        return "sizes do not match the header";
    std::uint32_t dictionary = 0;
    if (!r.get(dictionary) || !r.getAll(c.dictionaryKeys, dictionary) || !r.getAll(c.dictionaryBits, dictionary) ||
        !r.atEnd())
        return "sizes do not match the header";
    if (!increasingNonZero(c.lexiconKeys)) return "lexicon keys out of order";
    if (!increasingNonZero(c.dictionaryKeys)) return "dictionary keys out of order";
    if (!increasingNonZero(c.keys)) return "feature keys out of order";
    for (std::size_t i = 0; i < features; ++i)
        if (c.starts[i] > c.starts[i + 1]) return "weight rows out of order";
    if (c.starts.front() != 0 || c.starts.back() != weights) return "weight rows do not cover the weights";
    return {};
}

}  // namespace partsong::modelformat
