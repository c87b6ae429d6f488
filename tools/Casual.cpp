/*
 * Makes casually typed variants of treebank sentences while keeping each gold word's tag, and its
 * byte range in the changed text, true. recased walks UTF-8 with ICU and rewrites a code point
 * only when its encoded length stays the same, so the lower-, upper- and first-letter changes
 * never shift offsets. withoutFinalPunctuation truncates the text, mainClause rebuilds it from
 * kept words with fresh offsets, and joined concatenates two sentences and shifts the second one's
 * ranges. changed combines these per Change, filtering by wordCount against kShortestLong.
 */
#include "Casual.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace partsong::casual {
namespace {

// The first `count` code points (all by default) through `change`, each
// unless its UTF-8 length would change.
template <class Change>
std::string recased(std::string_view text, Change change, std::size_t count = std::string_view::npos) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < n;) {
        const std::int32_t from = i;
        UChar32 c;
        // U8_NEXT advances i past one code point and sets c negative for an ill-formed sequence,
        // whose bytes are then copied as they are.
        U8_NEXT(s, i, n, c);
        // Once count reaches 0, later code points pass through unchanged. With npos the count
        // never falls, so every code point is changed; with 1, only the first is.
        const UChar32 to = c < 0 || count == 0 ? c : change(c);
        if (count != std::string_view::npos && count > 0) --count;
        // Copying the original bytes when the length would differ keeps every later offset in
        // place. A letter whose other case needs a different number of bytes stays as typed.
        if (c < 0 || U8_LENGTH(to) != i - from) {
            out.append(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(i - from)));
            continue;
        }
        char buffer[4];
        std::int32_t length = 0;
        // The value comes from a well-formed code point, so it needs at most 4 bytes, which is
        // what the buffer holds.
        U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(buffer), length, to);
        out.append(buffer, static_cast<std::size_t>(length));
    }
    return out;
}

std::string lowerCase(std::string_view text) {
    return recased(text, [](UChar32 c) { return u_tolower(c); });
}
std::string upperCase(std::string_view text) {
    return recased(text, [](UChar32 c) { return u_toupper(c); });
}

// The text and every form go through the same per-code-point change. Since recased keeps byte
// lengths, each word's begin/end still points at its recased form.
ConlluSentence eachRecased(const ConlluSentence& sentence, std::string (*recase)(std::string_view)) {
    ConlluSentence out = sentence;
    out.text = recase(sentence.text);
    for (ConlluWord& word : out.words) word.form = recase(word.form);
    return out;
}

}  // namespace

ConlluSentence lowerCased(const ConlluSentence& sentence) { return eachRecased(sentence, lowerCase); }
ConlluSentence upperCased(const ConlluSentence& sentence) { return eachRecased(sentence, upperCase); }

ConlluSentence firstLetterCaseSwapped(const ConlluSentence& sentence) {
    ConlluSentence out = sentence;
    if (out.words.empty()) return out;
    ConlluWord& first = out.words.front();
    const auto swap = [](UChar32 c) { return u_isupper(c) ? u_tolower(c) : u_toupper(c); };
    const std::string swapped = recased(first.form, swap, 1);
    // The text is patched only when the word's range has its form's length and lies inside the
    // text. So a word with no located range gets a new form but leaves the text as it was.
    if (first.end - first.begin == first.form.size() && first.end <= out.text.size())
        out.text.replace(first.begin, first.form.size(), swapped);
    first.form = swapped;
    return out;
}

ConlluSentence withoutFinalPunctuation(const ConlluSentence& sentence) {
    // Only the trailing run of PUNCT words is popped; punctuation inside the sentence stays.
    ConlluSentence out = sentence;
    while (!out.words.empty() && out.words.back().upos == Upos::PUNCT) out.words.pop_back();
    std::size_t end = 0;
    for (const ConlluWord& word : out.words) end = std::max(end, word.end);
    // The text is cut at the furthest end of the remaining words, which drops the punctuation and
    // any space before it. For example, "Dogs bark." with "bark" ending at 9 gives "Dogs bark".
    // When no word was located, every end is 0 and the text is kept whole.
    if (end > 0) out.text.resize(end);
    return out;
}

namespace {

bool oneOf(std::string_view relation, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), relation) != names.end();
}

// Marks word w (counted from 0) and what of its dependents the clause keeps.
void keep(const ConlluSentence& s, std::size_t w, bool nominal, std::vector<bool>& kept) {
    // Heads count from 1, so the children of word w are those with head w + 1, found by scanning
    // the whole sentence. Nominal words keep only determiners, adjectives, compounds, numbers and
    // possessives, each recursively as nominals. A verb keeps its subjects and objects as
    // nominals, and a verb xcomp with the verb's own rules.
    kept[w] = true;
    for (std::size_t c = 0; c < s.words.size(); ++c) {
        const ConlluWord& child = s.words[c];
        if (child.head != w + 1) continue;
        if (nominal) {
            if (oneOf(child.deprel, {"det", "amod", "compound", "nmod:poss", "nummod", "det:poss"}))
                keep(s, c, true, kept);
        } else if (oneOf(child.deprel, {"nsubj", "nsubj:pass", "obj", "iobj", "expl"})) {
            keep(s, c, true, kept);
        } else if (oneOf(child.deprel, {"aux", "aux:pass", "cop", "compound:prt", "mark", "advmod"}) &&
                   child.upos != Upos::SCONJ &&
                   (child.deprel != "advmod" || child.form == "not" || child.form == "n't")) {
            // Function words such as auxiliaries, particles, non-SCONJ markers and the negations
            // "not"/"n't" are marked alone, without their own dependents.
            kept[c] = true;
        } else if (child.deprel == "xcomp" && child.upos == Upos::VERB) {
            keep(s, c, false, kept);
        }
    }
}

}  // namespace

std::optional<ConlluSentence> mainClause(const ConlluSentence& sentence) {
    // The root is the word with head 0 and relation "root". Only a root tagged VERB gives a
    // clause; a nominal or copular root gives nothing.
    const auto root = std::find_if(sentence.words.begin(), sentence.words.end(),
                                   [](const ConlluWord& w) { return w.head == 0 && w.deprel == "root"; });
    if (root == sentence.words.end() || root->upos != Upos::VERB) return std::nullopt;
    std::vector<bool> kept(sentence.words.size(), false);
    keep(sentence, static_cast<std::size_t>(root - sentence.words.begin()), false, kept);
    ConlluSentence clause;
    for (std::size_t w = 0; w < sentence.words.size(); ++w) {
        if (!kept[w] || sentence.words[w].upos == Upos::PUNCT) continue;
        ConlluWord word = sentence.words[w];
        // The text is rebuilt from the kept forms, in sentence order, joined by single spaces,
        // with fresh offsets. "The", "two", "dogs", "barked" gives "The two dogs barked", with
        // "dogs" at [8,12).
        if (!clause.text.empty()) clause.text += ' ';
        word.begin = clause.text.size();
        clause.text += word.form;
        word.end = clause.text.size();
        clause.words.push_back(std::move(word));
    }
    const std::size_t words = clause.words.size();
    // The comparison uses wordCount, not words.size(), because the clause holds no punctuation. A
    // clause keeping all 4 words of a 4-word sentence is rejected.
    if (words < 2 || words > 8 || words >= wordCount(sentence)) return std::nullopt;
    return clause;
}

ConlluSentence joined(const ConlluSentence& first, std::string_view conjunction, const ConlluSentence& second) {
    ConlluSentence out = first;
    // The conjunction becomes its own word with head 0 and relation "cc". The second sentence's
    // offsets move by the length of everything before it. With "the dogs bark" (13 bytes) and
    // "and", the conjunction sits at [14,17) and the shift is 18, so "we" starts at 18.
    out.text += ' ';
    out.words.push_back(
        {std::string(conjunction), Upos::CCONJ, out.text.size(), out.text.size() + conjunction.size(), 0, "cc"});
    out.text += conjunction;
    out.text += ' ';
    const std::size_t shift = out.text.size();
    out.text += second.text;
    for (ConlluWord w : second.words) {
        w.begin += shift;
        w.end += shift;
        out.words.push_back(std::move(w));
    }
    return out;
}

std::size_t wordCount(const ConlluSentence& sentence) {
    return static_cast<std::size_t>(std::count_if(sentence.words.begin(), sentence.words.end(),
                                                  [](const ConlluWord& word) { return word.upos != Upos::PUNCT; }));
}

std::string_view nameOf(Change change) {
    switch (change) {
    case Change::AsWritten: return "as written";
    case Change::LowerCase: return "lower case";
    case Change::NoFinalPunctuation: return "no final stop";
    case Change::Short: return "up to 8 words";
    case Change::All: return "all three";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::vector<ConlluSentence> changed(const std::vector<ConlluSentence>& sentences, Change change) {
    std::vector<ConlluSentence> out;
    const bool lower = change == Change::LowerCase || change == Change::All;
    const bool unpunctuated = change == Change::NoFinalPunctuation || change == Change::All;
    const bool onlyShort = change == Change::Short || change == Change::All;
    for (const ConlluSentence& sentence : sentences) {
        // The short filter counts the original sentence's non-punctuation words, before any
        // punctuation is removed. With kShortestLong at 9, sentences of 8 words or fewer pass.
        if (onlyShort && wordCount(sentence) >= kShortestLong) continue;
        ConlluSentence s = unpunctuated ? withoutFinalPunctuation(sentence) : sentence;
        // A sentence that was only punctuation has no words left after trimming and is dropped.
        if (s.words.empty()) continue;
        out.push_back(lower ? lowerCased(s) : std::move(s));
    }
    return out;
}

}  // namespace partsong::casual
