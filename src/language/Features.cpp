#include "language/Features.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace partsong::features {
namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// A strong 64-bit finaliser (splitmix64), so that mixed values spread over
// the whole key space of the model's table.
constexpr std::uint64_t finalise(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

constexpr std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    return finalise(a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2)));
}

// The hash of a word's last `length` characters, `ending` in the normal form.
std::uint64_t suffixHash(std::string_view ending, int length) {
    return mix(hashBytes(ending), static_cast<std::uint64_t>(10 + length));
}

// Feature templates. The numbers are part of the model file format: a new
// template takes a new number, an old one is never reused.
enum Template : std::uint64_t {
    kBias = 1,
    kWord,
    kShape,
    kSuffix1,
    kSuffix2,
    kSuffix3,
    kSuffix4,
    kPrefix1,
    kPrefix2,
    kPrefix3,
    kPrevWord,
    kPrev2Word,
    kNextWord,
    kNext2Word,
    kPrevSuffix3,
    kNextSuffix3,
    kPrevShape,
    kNextShape,
    kPrevTag,
    kPrev2Tag,
    kPrevTwoTags,
    kPrevTagWord,
    kPrevWordWord,
    kWordNextWord,
    kFirstShape,
    kNextGuess,
    kNext2Guess,
    kNextTwoGuesses,
    kPrevTagNextGuess,
    kNextGuessWord,
    kPrevTagSuffix3,
    kNextGuessSuffix3,
    kPrevWordPrevTag,
    kTagsSeen,
    kNextTagsSeen,
    kPrevTagsSeen,
    kPrevTagTagsSeen,
    kTagsSeenNextTagsSeen,
    kNext2TagsSeen,
    kDictionary,
    kNextDictionary,
    kPrevTagDictionary,
    kVerbNearAmbiguity,
    kNumberAgreement,
};

const WordInfo& padding(std::ptrdiff_t at, std::span<const WordInfo> words) {
    static const WordInfo kStart = describe("\x01START");
    static const WordInfo kEnd = describe("\x01END");
    if (at < 0) return kStart;
    if (static_cast<std::size_t>(at) >= words.size()) return kEnd;
    return words[static_cast<std::size_t>(at)];
}

// The tags a word may have: those seen in training, else those the
// dictionary lists, each in a range of its own.
constexpr std::uint64_t ambiguity(const WordInfo& w) {
    return w.tagsSeen != 0 ? w.tagsSeen : (std::uint64_t{w.dictionary} << 32) | 1;
}

// Whether a word may be a noun and may be a verb, as training or the
// dictionary has it: 1 noun only, 2 verb only, 3 both, 0 neither.
std::uint64_t nounOrVerb(const WordInfo& w) {
    if (w.tagsSeen != 0) {
        const bool noun = w.tagsSeen & (1u << static_cast<unsigned>(Upos::NOUN));
        const bool verb = w.tagsSeen & (1u << static_cast<unsigned>(Upos::VERB));
        return (noun ? 1 : 0) | (verb ? 2 : 0);
    }
    return (w.dictionary & 1 ? 1 : 0) | (w.dictionary & 2 ? 2 : 0);
}

// Ends in "s": a plural noun, or a verb of "he", "she" or "it".
bool endsInS(const WordInfo& w) {
    static const std::uint64_t kS = suffixHash("s", 1);
    return w.suffix[0] == kS;
}

constexpr bool isVerb(Upos t) { return t == Upos::VERB || t == Upos::AUX; }

// Where one clause ends and the next begins: "dogs bark and we dance".
constexpr bool endsClause(Upos t) { return t == Upos::CCONJ || t == Upos::SCONJ || t == Upos::PUNCT; }

// A verb among the four tags before i, or among the four guesses after it,
// not looking past a conjunction or punctuation.
std::uint64_t verbNear(std::span<const Upos> tags, std::size_t i, const Upos* guesses, std::size_t size) {
    for (std::size_t k = i; k > 0 && k + 4 > i;) {
        --k;
        if (endsClause(tags[k])) break;
        if (isVerb(tags[k])) return 1;
    }
    if (guesses)
        for (std::size_t k = i + 1; k < size && k <= i + 4; ++k) {
            if (endsClause(guesses[k])) break;
            if (isVerb(guesses[k])) return 1;
        }
    return 2;
}

constexpr std::uint64_t tagValue(Upos t) { return static_cast<std::uint64_t>(t) + 101; }
constexpr std::uint64_t kNoTag = 100;

}  // namespace

std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t h = kFnvOffset;
    for (unsigned char c : bytes) h = (h ^ c) * kFnvPrime;
    return finalise(h);
}

std::string normalForm(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto n = static_cast<std::int32_t>(word.size());
    std::int32_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            const char c = static_cast<char>(s[i++]);
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : (c >= '0' && c <= '9') ? '0' : c;
            continue;
        }
        const std::int32_t from = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) {
            out.append(word.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(i - from)));
            continue;
        }
        if (u_isdigit(c)) {
            out += '0';
            continue;
        }
        c = u_tolower(c);
        char buf[4];
        std::int32_t len = 0;
        U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(buf), len, c);
        out.append(buf, static_cast<std::size_t>(len));
    }
    return out;
}

WordInfo describe(std::string_view word) {
    std::string normal;
    return describe(word, normal);
}

WordInfo describe(std::string_view word, std::string& norm) {
    WordInfo info;
    norm = normalForm(word);
    info.norm = hashBytes(norm);

    // Suffixes and prefixes count characters, not bytes.
    std::size_t cut = norm.size();
    for (int k = 0; k < 4; ++k) {
        if (cut == 0) {
            info.suffix[k] = info.suffix[k > 0 ? k - 1 : 0];
            continue;
        }
        do --cut;
        while (cut > 0 && (static_cast<unsigned char>(norm[cut]) & 0xC0) == 0x80);
        info.suffix[k] = suffixHash(std::string_view(norm).substr(cut), k + 1);
    }
    std::size_t end = 0;
    for (int k = 0; k < 3; ++k) {
        if (end < norm.size()) {
            do ++end;
            while (end < norm.size() && (static_cast<unsigned char>(norm[end]) & 0xC0) == 0x80);
        }
        info.prefix[k] = mix(hashBytes(std::string_view(norm).substr(0, end)), 21 + k);
    }

    std::string shape;
    const auto* s = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto n = static_cast<std::int32_t>(word.size());
    std::int32_t i = 0;
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        char k;
        if (c < 0)
            k = '?';
        else if (u_isupper(c) || u_istitle(c))
            k = 'X';
        else if (u_isalpha(c))
            k = 'x';
        else if (u_isdigit(c))
            k = 'd';
        else if (c < 0x80)
            k = static_cast<char>(c);
        else if (u_ispunct(c))
            k = 'p';
        else
            k = 's';
        if (k == 'X' || k == 'x' || k == 'd') info.alphanumeric = true;
        if (shape.empty() || shape.back() != k) shape += k;
        if (shape.size() >= 8) break;
    }
    info.shape = mix(hashBytes(shape), 31);
    return info;
}

int extract(std::span<const WordInfo> words, std::size_t i, std::span<const Upos> tags, const Upos* guesses,
            std::uint64_t* out) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    const WordInfo& w = words[i];
    const WordInfo& p1 = padding(at - 1, words);
    const WordInfo& p2 = padding(at - 2, words);
    const WordInfo& n1 = padding(at + 1, words);
    const WordInfo& n2 = padding(at + 2, words);
    const std::uint64_t t1 = i >= 1 ? tagValue(tags[i - 1]) : kNoTag;
    const std::uint64_t t2 = i >= 2 ? tagValue(tags[i - 2]) : kNoTag;

    int k = 0;
    const auto add = [&](Template t, std::uint64_t v) { out[k++] = mix(t, v); };
    add(kBias, 0);
    add(kWord, w.norm);
    add(kShape, w.shape);
    add(kSuffix1, w.suffix[0]);
    add(kSuffix2, w.suffix[1]);
    add(kSuffix3, w.suffix[2]);
    add(kSuffix4, w.suffix[3]);
    add(kPrefix1, w.prefix[0]);
    add(kPrefix2, w.prefix[1]);
    add(kPrefix3, w.prefix[2]);
    add(kPrevWord, p1.norm);
    add(kPrev2Word, p2.norm);
    add(kNextWord, n1.norm);
    add(kNext2Word, n2.norm);
    add(kPrevSuffix3, p1.suffix[2]);
    add(kNextSuffix3, n1.suffix[2]);
    add(kPrevShape, p1.shape);
    add(kNextShape, n1.shape);
    add(kPrevTag, t1);
    add(kPrev2Tag, t2);
    add(kPrevTwoTags, mix(t1, t2));
    add(kPrevTagWord, mix(t1, w.norm));
    add(kPrevWordWord, mix(p1.norm, w.norm));
    add(kWordNextWord, mix(w.norm, n1.norm));
    add(kPrevTagSuffix3, mix(t1, w.suffix[2]));
    add(kPrevWordPrevTag, mix(p1.norm, t1));
    add(kTagsSeen, w.tagsSeen);
    add(kNextTagsSeen, n1.tagsSeen);
    add(kNext2TagsSeen, n2.tagsSeen);
    add(kPrevTagsSeen, p1.tagsSeen);
    add(kPrevTagTagsSeen, mix(t1, w.tagsSeen));
    add(kTagsSeenNextTagsSeen, mix(w.tagsSeen, n1.tagsSeen));
    add(kDictionary, w.dictionary);
    add(kNextDictionary, n1.dictionary);
    add(kPrevTagDictionary, mix(t1, w.dictionary));
    if (i == 0) add(kFirstShape, w.shape);
    // Whether a verb is near: a word that may be a noun or a verb is the
    // verb of a short sentence that has none other ("dogs bark").
    add(kVerbNearAmbiguity, mix(mix(verbNear(tags, i, guesses, words.size()), t1), ambiguity(w)));
    // A noun and a word that may be a noun or a verb: "dogs bark" and "the
    // sun shines" agree as subject and verb, "dog food" and "sales figures"
    // do not need to.
    add(kNumberAgreement, mix(mix(t1, endsInS(p1) ? 1 : 2), mix(endsInS(w) ? 1 : 2, nounOrVerb(w))));
    if (guesses) {
        const std::uint64_t g1 = i + 1 < words.size() ? tagValue(guesses[i + 1]) : kNoTag;
        const std::uint64_t g2 = i + 2 < words.size() ? tagValue(guesses[i + 2]) : kNoTag;
        add(kNextGuess, g1);
        add(kNext2Guess, g2);
        add(kNextTwoGuesses, mix(g1, g2));
        add(kPrevTagNextGuess, mix(t1, g1));
        add(kNextGuessWord, mix(g1, w.norm));
        add(kNextGuessSuffix3, mix(g1, w.suffix[2]));
    }
    return k;
}

}  // namespace partsong::features
