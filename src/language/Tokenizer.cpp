#include "language/Tokenizer.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>

namespace partsong {
namespace {

// ---------------------------------------------------------------------------
// Code points

enum class CharClass : std::uint8_t {
    Letter,    // letters, and numbers that are not decimal digits (Roman numerals, superscripts)
    Digit,     // decimal digits
    Symbol,    // punctuation, symbols, emoji, unassigned code points
    Extender,  // combining marks, variation selectors, skin tones, tags
    Joiner,    // ZERO WIDTH JOINER
    Format,    // invisible format characters: soft hyphen, bidi marks, BOM
    Space,     // horizontal whitespace
    LineBreak,
    Control,
    Invalid,  // a byte sequence that is not UTF-8
};

constexpr UChar32 kZeroWidthJoiner = 0x200D;
constexpr UChar32 kZeroWidthSpace = 0x200B;

bool isLineBreakChar(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isRegionalIndicator(UChar32 c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Characters that never stand alone: they modify the character before them.
bool isExtenderChar(UChar32 c) {
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)) return true;
    return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

CharClass classifyNonAscii(UChar32 c) {
    if (isLineBreakChar(c)) return CharClass::LineBreak;
    // A zero width space exists to mark a word boundary, so it separates like a space.
    if (c == kZeroWidthSpace) return CharClass::Space;
    if (c == kZeroWidthJoiner) return CharClass::Joiner;
    if (isExtenderChar(c)) return CharClass::Extender;
    const std::uint32_t mask = U_GET_GC_MASK(c);
    if (mask & U_GC_ZS_MASK) return CharClass::Space;
    if (mask & U_GC_CC_MASK) return CharClass::Control;
    if (mask & U_GC_CF_MASK) return CharClass::Format;
    if (mask & U_GC_ND_MASK) return CharClass::Digit;
    if (mask & (U_GC_L_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) return CharClass::Letter;
    return CharClass::Symbol;
}

constexpr CharClass classifyAscii(char32_t c) {
    if (c >= 0x0A && c <= 0x0D) return CharClass::LineBreak;
    if (c == '\t' || c == ' ') return CharClass::Space;
    if (c < 0x20 || c == 0x7F) return CharClass::Control;
    if (c >= '0' && c <= '9') return CharClass::Digit;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return CharClass::Letter;
    return CharClass::Symbol;
}

constexpr std::array<CharClass, 128> kAsciiClasses = [] {
    std::array<CharClass, 128> table{};
    for (char32_t c = 0; c < 128; ++c) table[c] = classifyAscii(c);
    return table;
}();

CharClass classify(UChar32 c) {
    if (c < 0) return CharClass::Invalid;
    if (c < 128) return kAsciiClasses[static_cast<std::size_t>(c)];
    return classifyNonAscii(c);
}

struct Decoded {
    UChar32 cp;
    CharClass cls;
    std::size_t next;
};

[[gnu::noinline]] Decoded readNonAscii(std::string_view text, std::size_t pos) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    UChar32 cp = 0;
    U8_NEXT(bytes, pos, text.size(), cp);
    return {cp, classify(cp), pos};
}

// Nearly all text is ASCII, which needs neither decoding nor ICU; kept small
// so that it inlines into every loop over characters.
inline Decoded readChar(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<std::uint8_t>(text[pos]);
    if (byte < 0x80) return {byte, kAsciiClasses[byte], pos + 1};
    return readNonAscii(text, pos);
}

// Characters that end a chunk of text: what lies between them is split by rules.
bool separatesChunks(CharClass cls) {
    return cls == CharClass::Space || cls == CharClass::LineBreak || cls == CharClass::Control ||
           cls == CharClass::Invalid;
}

bool isNotText(CharClass cls) { return cls == CharClass::Control || cls == CharClass::Invalid; }

constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isApostrophe(UChar32 c) { return c == '\'' || c == 0x2019 || c == '`'; }
bool isHyphen(UChar32 c) { return c == '-' || c == 0x2010 || c == 0x2011; }
bool isSentenceEnd(UChar32 c) { return c == '.' || c == '!' || c == '?'; }
bool isDoubleQuote(UChar32 c) { return c == '"' || c == 0x201C || c == 0x201D || c == 0x00AB || c == 0x00BB; }
bool isSingleQuote(UChar32 c) { return isApostrophe(c) || c == 0x2018; }

// ---------------------------------------------------------------------------
// Word lists. Keys are lower case ASCII with apostrophes written as '\''.

// Nearly every word of a text is looked up in some list, and nearly every
// lookup fails; hashing into a mostly empty table makes a miss cost about one
// probe, where a binary search compares several strings. Lookups ignore the
// case of ASCII letters, so that words need not be lower-cased into a copy.
template <std::size_t N>
class WordSet {
public:
    constexpr explicit WordSet(const std::array<std::string_view, N>& words) : words_(words) {
        slots_.fill(kEmpty);
        for (std::size_t i = 0; i < N; ++i) {
            longest_ = std::max(longest_, words[i].size());
            std::size_t slot = slotOf(words[i]);
            while (slots_[slot] != kEmpty) slot = (slot + 1) % kSlots;
            slots_[slot] = static_cast<std::int16_t>(i);
        }
    }

    // The position of `key` in the list the set was made from, or -1.
    constexpr int indexOf(std::string_view key) const {
        if (key.empty() || key.size() > longest_) return -1;
        for (std::size_t slot = slotOf(key); slots_[slot] != kEmpty; slot = (slot + 1) % kSlots)
            if (equalsIgnoringCase(words_[static_cast<std::size_t>(slots_[slot])], key)) return slots_[slot];
        return -1;
    }

    constexpr bool contains(std::string_view key) const { return indexOf(key) >= 0; }

private:
    static constexpr std::size_t kSlots = std::bit_ceil(4 * N);
    static constexpr int kSlotBits = std::countr_zero(kSlots);
    static constexpr std::int16_t kEmpty = -1;

    // Hashes the length and three characters rather than the whole word: the
    // words are short, and a collision costs no more than a comparison.
    static constexpr std::size_t slotOf(std::string_view key) {
        auto byteAt = [key](std::size_t i) { return std::uint32_t{static_cast<std::uint8_t>(asciiLower(key[i]))}; };
        const std::uint32_t packed = static_cast<std::uint32_t>(key.size()) ^ (byteAt(0) << 8) ^
                                     (byteAt(key.size() / 2) << 16) ^ (byteAt(key.size() - 1) << 24);
        return (packed * 0x9E3779B1u) >> (32 - kSlotBits);  // Fibonacci hashing: the top bits mix best
    }

    static constexpr bool equalsIgnoringCase(std::string_view lowerWord, std::string_view key) {
        if (lowerWord.size() != key.size()) return false;
        for (std::size_t i = 0; i < key.size(); ++i)
            if (lowerWord[i] != asciiLower(key[i])) return false;
        return true;
    }

    std::array<std::string_view, N> words_;
    std::array<std::int16_t, kSlots> slots_{};
    std::size_t longest_ = 0;
};

template <std::size_t N>
constexpr WordSet<N> wordSet(const std::string_view (&words)[N]) {
    return WordSet<N>(std::to_array(words));
}

// Prefixes that stay attached to the rest of a hyphenated word ("non-stop",
// "e-mail"); other hyphenated words are split at the hyphen.
constexpr auto kHyphenPrefixes = wordSet({
    "anti",  "arch",   "bi",     "bio",   "co",  "counter", "cross", "cyber", "e",     "eco", "ex",    "extra", "hyper",
    "intra", "macro",  "mega",   "micro", "mid", "mini",    "mis",   "multi", "neo",   "non", "over",  "post",  "pre",
    "pro",   "pseudo", "psycho", "quasi", "re",  "semi",    "socio", "sub",   "super", "tri", "ultra", "un",    "uni",
});

// Suffixes that stay attached to the word before the hyphen ("career-wise").
constexpr auto kHyphenSuffixes = wordSet({
    "esque",
    "wise",
});

// Abbreviations that keep their period. The capitalised ones are also plain
// English words ("sat.", "sun."), so they only count when written with a capital.
constexpr auto kAbbreviations = wordSet({
    "adm",    "al",   "approx", "apr",  "apt",   "ariz", "arrv", "assn", "attn", "aug",  "ave",  "blvd", "bros",
    "calif",  "capt", "cf",     "cmdr", "conf",  "conn", "corp", "cpl",  "dec",  "dept", "dr",   "drs",  "ect",
    "eg",     "esp",  "esq",    "etc",  "ext",   "feb",  "fla",  "fri",  "ft",   "gov",  "govt", "hon",  "hrs",
    "hwy",    "ie",   "inc",    "jan",  "jr",    "jun",  "lb",   "lbs",  "llc",  "lt",   "ltd",  "lv",   "maj",
    "messrs", "mich", "mins",   "mr",   "mrs",   "ms",   "mt",   "nov",  "oct",  "oz",   "para", "pp",   "prof",
    "ps",     "pvt",  "rep",    "reps", "sen",   "sep",  "sept", "sgt",  "spec", "sr",   "st",   "sts",  "supt",
    "tel",    "tenn", "thu",    "thur", "thurs", "tue",  "tues", "univ", "vol",  "vols", "vs",   "yrs",
});
constexpr auto kCapitalisedAbbreviations = wordSet({
    "co",
    "col",
    "fax",
    "gen",
    "la",
    "mar",
    "mob",
    "mon",
    "rev",
    "sat",
    "sec",
    "sun",
    "va",
    "wa",
    "wed",
});

// Contractions the clitic rules do not catch, mostly written without an
// apostrophe, and where the treebank splits them.
struct Contraction {
    std::string_view word;
    std::array<std::uint8_t, 2> cuts;  // character offsets of the splits; 0 = unused
};
constexpr Contraction kContractions[] = {
    {"aint", {2, 0}},     {"arent", {3, 0}}, {"arnt", {2, 0}},   {"cannot", {3, 0}}, {"cant", {2, 0}},
    {"couldnt", {5, 0}},  {"didnt", {3, 0}}, {"doesnt", {4, 0}}, {"dont", {2, 0}},   {"dunno", {2, 3}},
    {"elses", {4, 0}},    {"gonna", {3, 0}}, {"gotta", {3, 0}},  {"hadnt", {3, 0}},  {"hasnt", {3, 0}},
    {"havent", {4, 0}},   {"heres", {4, 0}}, {"hes", {2, 0}},    {"i'ma", {1, 3}},   {"im", {1, 0}},
    {"isnt", {2, 0}},     {"itll", {2, 0}},  {"ive", {1, 0}},    {"lets", {3, 0}},   {"outta", {3, 0}},
    {"shouldnt", {6, 0}}, {"sorta", {4, 0}}, {"thats", {4, 0}},  {"theres", {5, 0}}, {"theyre", {4, 0}},
    {"wanna", {3, 0}},    {"wasnt", {3, 0}}, {"werent", {4, 0}}, {"whats", {4, 0}},  {"wont", {2, 0}},
    {"wouldnt", {5, 0}},  {"youll", {3, 0}}, {"youre", {3, 0}},
};

constexpr auto kContractionWords = [] {
    std::array<std::string_view, std::size(kContractions)> words;
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = kContractions[i].word;
    return WordSet(words);
}();

const Contraction* findContraction(std::string_view word) {
    const int index = kContractionWords.indexOf(word);
    return index < 0 ? nullptr : &kContractions[index];
}

// Calls `emit(start, end)` for each part of `contraction` written over [from, to).
template <typename Emit>
void splitContraction(const Contraction& contraction, std::size_t from, std::size_t to, Emit&& emit) {
    std::size_t start = from;
    for (const std::uint8_t cut : contraction.cuts) {
        if (cut == 0) break;
        emit(start, from + cut);
        start = from + cut;
    }
    emit(start, to);
}

// File name extensions that stay on a period written after a symbol: "(draft).doc".
constexpr auto kFileExtensions = wordSet({
    "doc",
    "docx",
    "exe",
    "gif",
    "htm",
    "html",
    "jpg",
    "pdf",
    "ppt",
    "txt",
    "xls",
    "xlsx",
    "zip",
});

// Units of measure split from a number written against them ("2pm", "80k").
constexpr auto kUnits = wordSet({
    "am",  "b",    "bn",      "cm", "day", "days", "f",       "ft",  "gb",  "ghz",  "hr", "hrs",
    "hz",  "k",    "kb",      "kg", "khz", "km",   "lb",      "lbs", "m",   "mb",   "mg", "mhz",
    "min", "mins", "minutes", "mm", "mph", "oz",   "percent", "pm",  "sec", "secs", "tb", "x",
});

// The lower-cased ASCII spelling of a few units, apostrophes written as '\'',
// for looking them up in the word lists. Empty when the units cannot be in a
// list: too many of them, or not ASCII.
class ShortKey {
public:
    static constexpr std::size_t kCapacity = 16;

    void push(char c) { chars_[size_++] = c; }
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    operator std::string_view() const { return {chars_.data(), size_}; }
    bool operator==(std::string_view other) const { return std::string_view(*this) == other; }

private:
    std::array<char, kCapacity> chars_{};
    std::size_t size_ = 0;
};

// ---------------------------------------------------------------------------
// Runs of whitespace, line breaks and non-text

std::size_t skipWhile(std::string_view text, std::size_t pos, bool (*keep)(CharClass)) {
    while (pos < text.size()) {
        const Decoded d = readChar(text, pos);
        if (!keep(d.cls)) break;
        pos = d.next;
    }
    return pos;
}

bool isSpace(CharClass cls) { return cls == CharClass::Space; }

std::size_t lineBreakEnd(std::string_view text, std::size_t pos, std::size_t next) {
    if (text[pos] == '\r' && next < text.size() && text[next] == '\n') return next + 1;
    return next;
}

// ---------------------------------------------------------------------------
// A chunk of visible text between separators, as units: each a character
// together with the marks, joiners and modifiers that belong to it.

struct Unit {
    std::size_t start;
    std::size_t end;
    UChar32 base;
    CharClass cls;

    // For emplace_back with compilers that do not yet build aggregates from parentheses.
    Unit(std::size_t s, std::size_t e, UChar32 b, CharClass c) : start(s), end(e), base(b), cls(c) {}
};

bool attachesBackward(CharClass cls) {
    return cls == CharClass::Extender || cls == CharClass::Joiner || cls == CharClass::Format;
}

// Two regional indicators make one flag.
bool completesFlag(const Unit& previous, UChar32 c) {
    return isRegionalIndicator(c) && isRegionalIndicator(previous.base) && previous.end - previous.start == 4;
}

// Fills `units` with the chunk starting at `pos` and returns where it ends;
// `capped` tells whether it ended at kChunkUnits units rather than at a separator.
std::size_t buildChunk(std::string_view text, std::size_t pos, std::vector<Unit>& units, bool& capped) {
    units.clear();
    constexpr std::size_t kNone = SIZE_MAX;
    std::size_t pendingStart = kNone;  // leading format characters wait for a base
    bool joinNext = false;
    while (pos < text.size()) {
        const Decoded d = readChar(text, pos);
        const CharClass cls = d.cls;
        if (separatesChunks(cls)) break;
        if (!units.empty() && (joinNext || attachesBackward(cls) || completesFlag(units.back(), d.cp))) {
            units.back().end = d.next;
        } else if (units.empty() && (cls == CharClass::Format || cls == CharClass::Joiner)) {
            pendingStart = std::min(pendingStart, pos);
        } else {
            if (units.size() == kChunkUnits) {
                capped = true;
                break;
            }
            units.emplace_back(std::min(pendingStart, pos), d.next, d.cp, cls);
            pendingStart = kNone;
        }
        joinNext = cls == CharClass::Joiner;
        pos = d.next;
    }
    if (pendingStart != kNone) units.emplace_back(pendingStart, pos, 0, CharClass::Format);
    return pos;
}

// What the splitter may need to know about the text after a chunk.
struct ChunkContext {
    bool lastInText;         // nothing but whitespace follows
    UChar32 nextChunkStart;  // first character of the next chunk, or 0
};

ChunkContext contextAfter(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const Decoded d = readChar(text, pos);
        const CharClass cls = d.cls;
        if (cls != CharClass::Space && cls != CharClass::LineBreak) return {false, isNotText(cls) ? 0 : d.cp};
        pos = d.next;
    }
    return {true, 0};
}

// ---------------------------------------------------------------------------
// Splitting a chunk into tokens.

class ChunkSplitter {
public:
    ChunkSplitter(std::string_view text, const std::vector<Unit>& units, ChunkContext context, std::vector<Token>& out)
        : text_(text), units_(units), context_(context), out_(out) {}

    void run();

private:
    struct Range {
        std::size_t start;
        std::size_t end;
    };

    // -- unit predicates
    UChar32 cp(std::size_t i) const { return i < units_.size() ? units_[i].base : 0; }
    bool isAlnum(std::size_t i) const {
        return i < units_.size() && (units_[i].cls == CharClass::Letter || units_[i].cls == CharClass::Digit);
    }
    bool isLetter(std::size_t i) const { return i < units_.size() && units_[i].cls == CharClass::Letter; }
    bool isDigit(std::size_t i) const { return i < units_.size() && units_[i].cls == CharClass::Digit; }
    bool isAsciiLetter(std::size_t i) const {
        const UChar32 c = cp(i);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    bool allDigits(std::size_t from, std::size_t to) const;
    bool allLetters(std::size_t from, std::size_t to) const;
    bool sameUnit(std::size_t a, std::size_t b) const;
    std::size_t alnumRunEnd(std::size_t i) const;
    std::size_t digitRunEnd(std::size_t i) const;
    ShortKey lowerKey(std::size_t from, std::size_t to, std::size_t maxUnits = ShortKey::kCapacity) const;

    // -- protected spans: URLs and e-mail addresses
    std::size_t findUrlStart() const;
    std::size_t urlSchemeStart(std::size_t colon) const;
    bool startsWww(std::size_t i) const;
    std::size_t trimUrlEnd(std::size_t start, std::size_t end) const;
    void splitAroundEmails(std::size_t from, std::size_t to);
    bool emailAt(std::size_t at, std::size_t lowerBound, std::size_t limit, Range& email) const;

    // -- words
    void splitRange(std::size_t from, std::size_t to);
    std::size_t scanWord(std::size_t tokenStart, std::size_t alnumStart, std::size_t limit);
    std::size_t joinAcross(std::size_t wordStart, std::size_t segmentStart, std::size_t connector,
                           std::size_t limit) const;
    std::size_t joinHyphen(std::size_t wordStart, std::size_t segmentStart, std::size_t hyphen,
                           std::size_t limit) const;
    std::size_t joinSlash(std::size_t wordStart, std::size_t segmentStart, std::size_t slash, std::size_t limit) const;
    bool isMonthAndDay(std::size_t from, std::size_t slash, std::size_t to) const;
    struct DigitChain {
        std::size_t end;
        std::size_t groups;
        std::size_t lastGroupLength;
    };
    DigitChain digitChain(std::size_t start, UChar32 separator, std::size_t limit, std::size_t maxGroups) const;
    bool keepsPeriod(std::size_t wordStart, std::size_t period, std::size_t limit) const;
    bool endsText(std::size_t period) const;
    bool isAbbreviation(std::size_t from, std::size_t to) const;
    static bool isAbbreviation(std::string_view key, UChar32 first);
    bool isDottedAcronym(std::size_t from, std::size_t to) const;
    bool keepsTrailingSymbol(std::size_t wordStart, std::size_t end, std::size_t limit) const;
    void emitWord(std::size_t from, std::size_t to);
    bool emitContraction(std::size_t from, std::size_t to);
    std::size_t cliticStart(std::size_t from, std::size_t to) const;
    void emitNumberAndUnit(std::size_t from, std::size_t to);

    // -- punctuation
    std::size_t scanSymbols(std::size_t i, std::size_t limit);
    std::size_t leadingWordStart(std::size_t i, std::size_t limit) const;
    std::size_t emoticonEnd(std::size_t i, std::size_t limit) const;
    std::size_t sentenceEndRunEnd(std::size_t i, std::size_t limit);
    std::size_t repeatedRunEnd(std::size_t i, std::size_t limit) const;

    void emit(std::size_t from, std::size_t to);

    std::string_view text_;
    const std::vector<Unit>& units_;
    ChunkContext context_;
    std::vector<Token>& out_;
    std::size_t lastAlnum_ = 0;        // one past the last letter or digit in the chunk
    std::size_t lastSentenceEnd_ = 0;  // one past the last "." "!" or "?" in the chunk
    bool mayHoldEmail_ = false;        // has an "@"
};

// ---- unit predicates ------------------------------------------------------

bool ChunkSplitter::allDigits(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i)
        if (!isDigit(i)) return false;
    return from < to;
}

bool ChunkSplitter::allLetters(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i)
        if (!isLetter(i)) return false;
    return from < to;
}

bool ChunkSplitter::sameUnit(std::size_t a, std::size_t b) const {
    const Unit& x = units_[a];
    const Unit& y = units_[b];
    return text_.substr(x.start, x.end - x.start) == text_.substr(y.start, y.end - y.start);
}

std::size_t ChunkSplitter::alnumRunEnd(std::size_t i) const {
    while (isAlnum(i)) ++i;
    return i;
}

std::size_t ChunkSplitter::digitRunEnd(std::size_t i) const {
    while (isDigit(i)) ++i;
    return i;
}

// Every path returns the one named key, so that it is built in the caller's
// frame: a copy would read back the bytes just written one by one, which stalls.
ShortKey ChunkSplitter::lowerKey(std::size_t from, std::size_t to, std::size_t maxUnits) const {
    ShortKey key;
    if (to <= from || to > units_.size() || to - from > std::min(maxUnits, ShortKey::kCapacity)) return key;
    for (std::size_t i = from; i < to; ++i) {
        const UChar32 c = cp(i);
        const bool single = units_[i].end - units_[i].start == 1;
        if (!isApostrophe(c) && !(c < 0x80 && single)) {
            key.clear();
            return key;
        }
        key.push(isApostrophe(c) ? '\'' : asciiLower(static_cast<char>(c)));
    }
    return key;
}

// ---- driver ---------------------------------------------------------------

void ChunkSplitter::run() {
    // Most chunks hold no URL or e-mail address, which one pass can tell from
    // the characters those need, sparing the searches for them.
    bool mayHoldUrl = false;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        const UChar32 c = cp(i);
        if (isAlnum(i)) lastAlnum_ = i + 1;
        if (isSentenceEnd(c)) lastSentenceEnd_ = i + 1;
        mayHoldUrl = mayHoldUrl || c == ':' || (c | 0x20) == 'w';
        mayHoldEmail_ = mayHoldEmail_ || c == '@';
    }
    const std::size_t urlStart = mayHoldUrl ? findUrlStart() : units_.size();
    if (urlStart == units_.size()) {
        splitAroundEmails(0, units_.size());
        return;
    }
    splitAroundEmails(0, urlStart);
    const std::size_t urlEnd = trimUrlEnd(urlStart, units_.size());
    emit(urlStart, urlEnd);
    splitRange(urlEnd, units_.size());
}

void ChunkSplitter::emit(std::size_t from, std::size_t to) {
    bool word = false;
    bool visible = false;
    for (std::size_t i = from; i < to && !word; ++i) {
        word = isAlnum(i);
        visible = visible || units_[i].cls != CharClass::Format;
    }
    const TokenKind kind = word ? TokenKind::Word : visible ? TokenKind::Symbol : TokenKind::Other;
    out_.emplace_back(kind, units_[from].start, units_[to - 1].end);
}

// ---- URLs and e-mail addresses ----------------------------------------------

// A URL runs from its scheme or "www." to the end of the chunk: its path may
// hold any punctuation, so it cannot be split by the word rules.
std::size_t ChunkSplitter::findUrlStart() const {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (cp(i) == ':' && cp(i + 1) == '/' && cp(i + 2) == '/') {
            const std::size_t scheme = urlSchemeStart(i);
            if (scheme < i) return scheme;
        }
        if (startsWww(i)) return i;
        if (cp(i) == ':' && i >= 6 && lowerKey(i - 6, i) == "mailto" && (i == 6 || !isAlnum(i - 7))) return i - 6;
    }
    return units_.size();
}

std::size_t ChunkSplitter::urlSchemeStart(std::size_t colon) const {
    std::size_t start = colon;
    while (start > 0 && colon - start < 10 && isAsciiLetter(start - 1)) --start;
    if (colon - start < 2 || (start > 0 && isAlnum(start - 1))) return colon;
    return start;
}

bool ChunkSplitter::startsWww(std::size_t i) const {
    if ((cp(i) | 0x20) != 'w' || (i > 0 && (isAlnum(i - 1) || cp(i - 1) == '.'))) return false;
    return lowerKey(i, i + 4) == "www." && i + 4 < units_.size() && isAlnum(i + 4);
}

// Punctuation after a URL usually belongs to the sentence, not to the URL; a
// closing bracket stays when the URL opened one.
std::size_t ChunkSplitter::trimUrlEnd(std::size_t start, std::size_t end) const {
    long open = 0;
    for (std::size_t i = start; i < end; ++i) open += cp(i) == '(' ? 1 : cp(i) == ')' ? -1 : 0;
    while (end > start + 1) {
        const UChar32 c = cp(end - 1);
        const bool closesOwnBracket = c == ')' && open >= 0;
        const bool trailing = c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' ||
                              c == ']' || c == '}' || c == '>' || isDoubleQuote(c) || isSingleQuote(c);
        if (!trailing || closesOwnBracket) break;
        if (c == ')') ++open;
        --end;
    }
    return end;
}

bool isEmailLocalChar(UChar32 c) { return c == '.' || c == '_' || c == '%' || c == '+' || c == '-'; }

void ChunkSplitter::splitAroundEmails(std::size_t from, std::size_t to) {
    if (!mayHoldEmail_) {
        splitRange(from, to);
        return;
    }
    std::size_t done = from;
    for (std::size_t i = from; i < to; ++i) {
        Range email{};
        if (cp(i) != '@' || !emailAt(i, done, to, email)) continue;
        splitRange(done, email.start);
        emit(email.start, email.end);
        done = email.end;
        i = email.end - 1;
    }
    splitRange(done, to);
}

bool ChunkSplitter::emailAt(std::size_t at, std::size_t lowerBound, std::size_t limit, Range& email) const {
    std::size_t start = at;
    while (start > lowerBound && (isAlnum(start - 1) || isEmailLocalChar(cp(start - 1)))) --start;
    while (start < at && !isAlnum(start)) ++start;
    std::size_t end = at + 1;
    std::size_t lastDot = 0;
    while (end < limit && (isAlnum(end) || cp(end) == '.' || cp(end) == '-')) {
        if (cp(end) == '.') lastDot = end;
        ++end;
    }
    while (end > at + 1 && !isAlnum(end - 1)) --end;
    if (start == at || lastDot <= at + 1 || lastDot + 1 >= end) return false;
    if (end - (lastDot + 1) < 2 || !allLetters(lastDot + 1, end)) return false;
    email = {start, end};
    return true;
}

// ---- words and symbols ------------------------------------------------------

void ChunkSplitter::splitRange(std::size_t from, std::size_t to) {
    std::size_t i = from;
    while (i < to) i = isAlnum(i) ? scanWord(i, i, to) : scanSymbols(i, to);
}

// Grows a word over the connectors that the treebank keeps inside words, then
// emits it. Returns where the next token starts.
std::size_t ChunkSplitter::scanWord(std::size_t tokenStart, std::size_t alnumStart, std::size_t limit) {
    std::size_t end = std::min(alnumRunEnd(alnumStart), limit);
    std::size_t segment = alnumStart;
    while (end < limit) {
        const std::size_t joined = joinAcross(alnumStart, segment, end, limit);
        if (joined == end) break;
        end = joined;
        // A join may take several groups ("713-646-3393"); the segment is the last.
        segment = end;
        while (segment > alnumStart && isAlnum(segment - 1)) --segment;
    }
    if (end < limit &&
        ((cp(end) == '.' && keepsPeriod(alnumStart, end, limit)) || keepsTrailingSymbol(alnumStart, end, limit))) {
        emit(tokenStart, end + 1);
        return end + 1;
    }
    if (tokenStart < alnumStart) {
        emit(tokenStart, end);
        return end;
    }
    emitWord(tokenStart, end);
    return end;
}

// If the connector at `connector` joins the word so far with the letters or
// digits after it, returns the new end of the word; otherwise `connector`.
std::size_t ChunkSplitter::joinAcross(std::size_t wordStart, std::size_t segmentStart, std::size_t connector,
                                      std::size_t limit) const {
    const std::size_t right = connector + 1;
    if (right >= limit || !isAlnum(right)) return connector;
    const std::size_t runEnd = std::min(alnumRunEnd(right), limit);
    const UChar32 c = cp(connector);
    switch (c) {
    case '.':  // "3.14", "U.S", "file.doc"; but "Dr.Michael" is "Dr." and a name
        return segmentStart == wordStart && isAbbreviation(wordStart, connector) ? connector : runEnd;
    case '_':
    case '@': return runEnd;
    case ',':  // thousands: "1,000,000"
        return allDigits(segmentStart, connector) && connector - segmentStart <= 3 && runEnd - right == 3 &&
                       allDigits(right, runEnd)
                   ? runEnd
                   : connector;
    case ':':  // times and ratios: "10:30"
        return allDigits(segmentStart, connector) && isDigit(right) ? runEnd : connector;
    case '&':  // "AT&T", "PG&E"
        return allLetters(segmentStart, connector) && allLetters(right, runEnd) ? runEnd : connector;
    case '/': return joinSlash(wordStart, segmentStart, connector, limit);
    default: break;
    }
    if (isHyphen(c)) return joinHyphen(wordStart, segmentStart, connector, limit);
    if (isApostrophe(c) && isLetter(right)) return runEnd;  // "don't", "O'Neil"; clitics split later
    return connector;
}

// Follows the digit groups of "713-646-3393" or "12/25/2007" from `start`, up
// to `maxGroups` of them; a group must be digits only. Callers that do not
// consume the whole chain pass a small `maxGroups`, so that a long chain is
// not walked again from each of its groups.
ChunkSplitter::DigitChain ChunkSplitter::digitChain(std::size_t start, UChar32 separator, std::size_t limit,
                                                    std::size_t maxGroups) const {
    DigitChain chain{std::min(digitRunEnd(start), limit), 1, 0};
    chain.lastGroupLength = chain.end - start;
    while (chain.groups < maxGroups && chain.end + 1 < limit && cp(chain.end) == separator && isDigit(chain.end + 1)) {
        const std::size_t groupEnd = std::min(digitRunEnd(chain.end + 1), limit);
        if (groupEnd < limit && isAlnum(groupEnd)) break;  // "5-10pm" is a range, not a number
        chain.lastGroupLength = groupEnd - (chain.end + 1);
        chain.end = groupEnd;
        ++chain.groups;
    }
    return chain;
}

// The treebank splits hyphenated words ("Al-Zaman" -> "Al - Zaman") and
// number ranges, but keeps phone numbers and words with a common prefix.
std::size_t ChunkSplitter::joinHyphen(std::size_t wordStart, std::size_t segmentStart, std::size_t hyphen,
                                      std::size_t limit) const {
    const std::size_t right = hyphen + 1;
    const std::size_t runEnd = std::min(alnumRunEnd(right), limit);
    const bool firstSegment = segmentStart == wordStart;
    if (firstSegment && allDigits(wordStart, hyphen)) {
        // A chain of three or more groups is joined whole, so it is walked once.
        const DigitChain chain = digitChain(wordStart, cp(hyphen), limit, SIZE_MAX);
        const bool yearRange = hyphen - wordStart == 4;  // "1998-2000"
        const bool phoneLike = chain.groups >= 3 || (chain.groups == 2 && chain.lastGroupLength == 4 && !yearRange);
        return phoneLike ? chain.end : hyphen;
    }
    // "Hizb-e-Islami" is a name in parts, not a word with the prefix "e-".
    const bool afterHyphen = wordStart > 0 && isHyphen(cp(wordStart - 1));
    if (firstSegment && !afterHyphen && kHyphenPrefixes.contains(lowerKey(wordStart, hyphen))) return runEnd;
    if ((runEnd == limit || !isHyphen(cp(runEnd))) && kHyphenSuffixes.contains(lowerKey(right, runEnd))) return runEnd;
    return hyphen;
}

// Dates ("12/25/2007", "5/18"), phone numbers with an area code
// ("713/853-5984") and letter pairs ("b/c") stay whole; "and/or" and
// fractions ("1/2") split.
std::size_t ChunkSplitter::joinSlash(std::size_t wordStart, std::size_t segmentStart, std::size_t slash,
                                     std::size_t limit) const {
    if (segmentStart != wordStart) return slash;
    const std::size_t right = slash + 1;
    const std::size_t runEnd = std::min(alnumRunEnd(right), limit);
    if (allDigits(wordStart, slash)) {
        const DigitChain date = digitChain(wordStart, '/', limit, 4);
        if (date.groups == 3) return date.end;
        if (date.groups == 2 && isMonthAndDay(wordStart, slash, date.end)) return date.end;
        if (slash - wordStart != 3 || digitRunEnd(right) - right != 3) return slash;
        const DigitChain phone = digitChain(right, '-', limit, 3);
        return phone.groups == 2 && phone.lastGroupLength == 4 ? phone.end : slash;
    }
    const bool afterSlash = wordStart > 0 && cp(wordStart - 1) == '/';  // "f/b/o" splits
    const bool letterPair = slash - wordStart == 1 && runEnd - right == 1 && isLetter(wordStart) && isLetter(right) &&
                            cp(runEnd) != '/' && !afterSlash;
    return letterPair ? runEnd : slash;
}

// "5/18", "9/11" and "3/03" are dates; "1/2" and "19/20" are not.
bool ChunkSplitter::isMonthAndDay(std::size_t from, std::size_t slash, std::size_t to) const {
    if (slash - from > 2 || to - slash != 3) return false;
    auto value = [&](std::size_t a, std::size_t b) {
        int v = 0;
        for (std::size_t i = a; i < b; ++i) v = v * 10 + u_charDigitValue(cp(i));
        return v;
    };
    const int month = value(from, slash);
    const int day = value(slash + 1, to);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Whether the period after a word belongs to it, as in "Mr." or "U.S.". At
// the very end of the text the treebank gives the sentence its own period.
bool ChunkSplitter::keepsPeriod(std::size_t wordStart, std::size_t period, std::size_t limit) const {
    const std::size_t after = period + 1;
    // "Inc.." is the abbreviation and a full stop; "etc..." ends in an ellipsis.
    if (after < limit && cp(after) == '.' && after + 1 < limit && cp(after + 1) == '.') return false;
    const ShortKey key = lowerKey(wordStart, period);
    if (key == "no") {  // "No. 5", but "no."
        return after < limit ? isDigit(after) : context_.nextChunkStart >= '0' && context_.nextChunkStart <= '9';
    }
    if (endsText(period)) return false;
    if (period - wordStart == 1 && isLetter(wordStart)) return true;  // an initial
    return isDottedAcronym(wordStart, period) || isAbbreviation(key, cp(wordStart));
}

// Whether the period at `period` is the last sentence punctuation of the text,
// with only closing quotes or brackets after it.
bool ChunkSplitter::endsText(std::size_t period) const {
    return context_.lastInText && period >= lastAlnum_ && period + 1 == lastSentenceEnd_;
}

bool ChunkSplitter::isAbbreviation(std::size_t from, std::size_t to) const {
    return isAbbreviation(lowerKey(from, to), cp(from));
}

bool ChunkSplitter::isAbbreviation(std::string_view key, UChar32 first) {
    if (kAbbreviations.contains(key)) return true;
    return first >= 'A' && first <= 'Z' && kCapitalisedAbbreviations.contains(key);
}

// Symbols that belong to the word before them: "US$", "Yahoo!".
bool ChunkSplitter::keepsTrailingSymbol(std::size_t wordStart, std::size_t end, std::size_t limit) const {
    if (end >= limit) return false;
    if (cp(end) == '!') return lowerKey(wordStart, end) == "yahoo";
    if (cp(end) != '$' || end - wordStart > 3) return false;
    for (std::size_t i = wordStart; i < end; ++i)
        if (cp(i) < 'A' || cp(i) > 'Z') return false;
    return true;
}

// "U.S", "e.g", "a.m", "Ph.D": short letter groups joined by periods.
bool ChunkSplitter::isDottedAcronym(std::size_t from, std::size_t to) const {
    bool sawDot = false;
    bool sawSingle = false;
    std::size_t group = from;
    for (std::size_t i = from; i <= to; ++i) {
        if (i < to && isLetter(i)) continue;
        if (i < to && cp(i) != '.') return false;
        const std::size_t length = i - group;
        if (length == 0 || length > 2) return false;
        sawSingle = sawSingle || length == 1;
        sawDot = sawDot || i < to;
        group = i + 1;
    }
    return sawDot && sawSingle;
}

void ChunkSplitter::emitWord(std::size_t from, std::size_t to) {
    if (emitContraction(from, to)) return;
    // Clitics peel off from the end: "shouldn't've" -> "should" "n't" "'ve".
    std::array<std::size_t, 4> cuts{};
    std::size_t count = 0;
    for (std::size_t end = to; count < cuts.size();) {
        const std::size_t start = cliticStart(from, end);
        if (start == end) break;
        cuts[count++] = start;
        end = start;
    }
    std::size_t end = to;
    if (count > 0) end = cuts[count - 1];
    emitNumberAndUnit(from, end);
    for (std::size_t k = count; k > 0; --k) {
        const std::size_t start = cuts[k - 1];
        emit(start, k > 1 ? cuts[k - 2] : to);
    }
}

// Contractions without an apostrophe: "dont" -> "do nt", "gonna" -> "gon na".
bool ChunkSplitter::emitContraction(std::size_t from, std::size_t to) {
    const Contraction* contraction = findContraction(lowerKey(from, to, 8));
    if (contraction == nullptr) return false;
    splitContraction(*contraction, from, to, [this](std::size_t start, std::size_t end) { emit(start, end); });
    return true;
}

// Where the last clitic of a word begins: "don't" -> "n't", "John's" -> "'s",
// "could've" -> "'ve"; `to` if the word does not end in one.
std::size_t ChunkSplitter::cliticStart(std::size_t from, std::size_t to) const {
    if (to - from < 3 || (!isApostrophe(cp(to - 2)) && !isApostrophe(cp(to - 3)))) return to;
    const ShortKey three = lowerKey(to - 3, to);
    const ShortKey two = lowerKey(to - 2, to);
    std::size_t start = to;
    if (three == "n't" || three == "'re" || three == "'ve" || three == "'ll")
        start = to - 3;
    else if (two == "'s" || two == "'m" || two == "'d")
        start = to - 2;
    // The stem must end in a letter: "60's" and "#'s" stay whole.
    return start > from && isLetter(start - 1) ? start : to;
}

// "2pm" -> "2 pm", "80k" -> "80 k"; ordinals and decades ("2nd", "1990s") stay.
void ChunkSplitter::emitNumberAndUnit(std::size_t from, std::size_t to) {
    if (from == to) return;
    std::size_t split = from;
    if (isDigit(from)) {
        while (split < to &&
               (isDigit(split) || ((cp(split) == '.' || cp(split) == ',' || cp(split) == ':') && isDigit(split + 1))))
            ++split;
    }
    if (split > from && split < to && allLetters(split, to) && kUnits.contains(lowerKey(split, to, 8))) {
        emit(from, split);
        emit(split, to);
        return;
    }
    emit(from, to);
}

// Emits the punctuation or symbols at `i` and returns where the next token starts.
std::size_t ChunkSplitter::scanSymbols(std::size_t i, std::size_t limit) {
    const std::size_t emoticon = emoticonEnd(i, limit);
    if (emoticon > i) {
        emit(i, emoticon);
        return emoticon;
    }
    const std::size_t wordStart = leadingWordStart(i, limit);
    if (wordStart > i) return scanWord(i, wordStart, limit);
    if (isSentenceEnd(cp(i))) return sentenceEndRunEnd(i, limit);
    std::size_t end = i + 1;
    if (isSingleQuote(cp(i)) && end < limit && isSingleQuote(cp(end))) {
        end = i + 2;  // '' and ‘’ stand for a double quote
    } else if (!isDoubleQuote(cp(i))) {
        end = repeatedRunEnd(i, limit);
    }
    emit(i, end);
    return end;
}

// Symbols that open a word: ".5", "+44", "'72", "#hashtag". Returns the index
// of the word's first letter or digit, or `i` when the symbol stands alone.
std::size_t ChunkSplitter::leadingWordStart(std::size_t i, std::size_t limit) const {
    if (i + 1 >= limit || (i > 0 && isAlnum(i - 1))) return i;
    const UChar32 c = cp(i);
    const std::size_t next = i + 1;
    if ((c == '.' || c == '+') && isDigit(next)) return next;
    if (c == '#' && isLetter(next)) return next;
    if (isApostrophe(c) && isDigit(next) && isDigit(next + 1) && !isDigit(next + 2)) return next;
    if (!isLetter(next) || (c != '.' && !isApostrophe(c))) return i;
    const std::size_t runEnd = std::min(alnumRunEnd(next), limit);
    const ShortKey run = lowerKey(next, runEnd, 4);
    if (c == '.') return kFileExtensions.contains(run) ? next : i;
    // A clitic written apart from its word: "John 's".
    const bool clitic = run == "s" || run == "m" || run == "d" || run == "re" || run == "ve" || run == "ll";
    return clitic ? next : i;
}

// ":)", ":-(", ";)", ":D", "(:", "<3". Returns the end of the emoticon at `i`,
// or `i` if there is none.
std::size_t ChunkSplitter::emoticonEnd(std::size_t i, std::size_t limit) const {
    auto isEyes = [&](std::size_t k) { return cp(k) == ':' || cp(k) == ';' || cp(k) == '='; };
    auto endsHere = [&](std::size_t k) { return k >= limit || !isAlnum(k); };
    std::size_t k = i;
    if (cp(k) == '>' && isEyes(k + 1)) ++k;  // eyebrows
    if (k < limit && isEyes(k)) {
        std::size_t mouth = k + 1;
        if (cp(mouth) == '-' || cp(mouth) == '\'') ++mouth;
        const UChar32 m = cp(mouth);
        const bool symbolMouth = m == ')' || m == '(' || m == ']' || m == '[' || m == '|' || m == '*' ||
                                 (m == '/' && cp(mouth + 1) != '/') || m == '\\';
        const bool letterMouth = m == 'D' || m == 'P' || m == 'p' || m == 'O' || m == 'o' || m == '3';
        if (mouth < limit && (symbolMouth || letterMouth) && endsHere(mouth + 1)) return mouth + 1;
        return i;
    }
    if (cp(i) == '(' && i + 1 < limit && isEyes(i + 1) && endsHere(i + 2) && (i == 0 || !isAlnum(i - 1))) return i + 2;
    if (cp(i) == '^' && cp(i + 1) == '_' && cp(i + 2) == '^' && i + 2 < limit) return i + 3;
    if (cp(i) == '<' && cp(i + 1) == '3' && i + 1 < limit && endsHere(i + 2) && (i == 0 || !isAlnum(i - 1)))
        return i + 2;
    return i;
}

// A run of "." "!" "?": runs of periods are ellipses of their own, the rest
// ("?!", "!!!", ".?") stay together.
std::size_t ChunkSplitter::sentenceEndRunEnd(std::size_t i, std::size_t limit) {
    std::size_t end = i;
    while (end < limit && isSentenceEnd(cp(end))) ++end;
    auto startsEllipsis = [&](std::size_t k) { return cp(k) == '.' && k + 1 < end && cp(k + 1) == '.'; };
    for (std::size_t start = i; start < end;) {
        std::size_t stop = start + 1;
        if (startsEllipsis(start)) {
            while (stop < end && cp(stop) == '.') ++stop;
        } else {
            while (stop < end && !startsEllipsis(stop)) ++stop;
        }
        emit(start, stop);
        start = stop;
    }
    return end;
}

// "--", "***", ">>", and repeated emoji stay one token.
std::size_t ChunkSplitter::repeatedRunEnd(std::size_t i, std::size_t limit) const {
    std::size_t end = i + 1;
    while (end < limit && sameUnit(i, end)) ++end;
    return end;
}

// ---------------------------------------------------------------------------
// Bare words: most chunks of prose are ASCII letters and nothing else. None of
// the splitting rules but the contractions apply to them, so they skip the
// units and the splitter.

bool isAsciiLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }

// The end of the chunk at `pos` if it is a bare word, otherwise `pos`; with
// `capped` set when the chunk goes on after kChunkUnits letters.
std::size_t bareWordEnd(std::string_view text, std::size_t pos, bool& capped) {
    std::size_t end = pos;
    const std::size_t cap = std::min(text.size(), pos + kChunkUnits);
    while (end < cap && isAsciiLetter(text[end])) ++end;
    if (end == text.size()) return end;
    if (end == cap && isAsciiLetter(text[end])) {
        capped = true;
        return end;
    }
    // A byte beyond ASCII may start a mark that belongs to the last letter.
    const auto next = static_cast<std::uint8_t>(text[end]);
    return next < 0x80 && separatesChunks(kAsciiClasses[next]) ? end : pos;
}

void emitBareWord(std::string_view text, std::size_t from, std::size_t to, std::vector<Token>& out) {
    auto emitWord = [&out](std::size_t start, std::size_t end) { out.emplace_back(TokenKind::Word, start, end); };
    const Contraction* contraction = findContraction(text.substr(from, to - from));
    if (contraction != nullptr) {
        splitContraction(*contraction, from, to, emitWord);
    } else {
        emitWord(from, to);
    }
}

// ---------------------------------------------------------------------------

}  // namespace

std::vector<Token> tokenize(std::string_view text, std::vector<std::size_t>* chunkCuts) {
    std::vector<Token> tokens;
    // Prose averages more than two bytes a token, so this is rarely outgrown.
    tokens.reserve(text.size() / 2 + 1);
    std::vector<Unit> units;
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = readChar(text, pos);
        const CharClass cls = d.cls;
        bool capped = false;
        if (isNotText(cls)) {
            tokens.emplace_back(TokenKind::Other, pos, skipWhile(text, d.next, isNotText));
        } else if (cls == CharClass::LineBreak) {
            tokens.emplace_back(TokenKind::LineBreak, pos, lineBreakEnd(text, pos, d.next));
        } else if (cls == CharClass::Space) {
            tokens.emplace_back(TokenKind::Whitespace, pos, skipWhile(text, d.next, isSpace));
        } else if (const std::size_t end = bareWordEnd(text, pos, capped); end > pos) {
            emitBareWord(text, pos, end, tokens);
        } else {
            const std::size_t chunkEnd = buildChunk(text, pos, units, capped);
            ChunkSplitter(text, units, contextAfter(text, chunkEnd), tokens).run();
            pos = chunkEnd;
            if (capped && chunkCuts) chunkCuts->push_back(pos);
            continue;
        }
        pos = tokens.back().end;
        if (capped && chunkCuts) chunkCuts->push_back(pos);
    }
    return tokens;
}

}  // namespace partsong
