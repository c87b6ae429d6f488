/*
 * Reads CoNLL-U into sentences of syntactic words, each with its tag, head and relation, then
 * places each word's byte range in the sentence text. readConllu gathers lines until a blank line,
 * recording each multiword token and, for every word, the index of the token covering it or -1.
 * finish passes these to locateWords, which scans the text once from left to right. A word line
 * must have exactly 10 tab-separated columns, or reading stops with an exception.
 */
#include "Conllu.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace partsong {
namespace {

// Empty columns are kept and a line without a tab gives one column, so "a\t\tb" gives three.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> cols;
    std::size_t at = 0;
    while (true) {
        const std::size_t tab = line.find('\t', at);
        cols.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) return cols;
        at = tab + 1;
    }
}

// Finds each word of the sentence in its text, in order. A multiword token's
// words get consecutive sub-ranges of its surface form when they spell it.
void locateWords(ConlluSentence& s, const std::vector<std::pair<std::size_t, std::string>>& surfaces,
                 const std::vector<int>& surfaceOfWord) {
    // The cursor only moves forward, and a form is taken only where it starts at the next
    // non-space, non-tab character. A word not found there keeps begin == end == 0, and the cursor
    // stays put for the next word.
    std::size_t at = 0;
    std::size_t w = 0;
    while (w < s.words.size()) {
        const int surface = surfaceOfWord[w];
        if (surface < 0) {
            ConlluWord& word = s.words[w];
            const std::size_t found = s.text.find(word.form, at);
            if (found != std::string::npos && s.text.find_first_not_of(" \t", at) == found) {
                word.begin = found;
                word.end = found + word.form.size();
                at = word.end;
            }
            ++w;
            continue;
        }
        const std::string& form = surfaces[static_cast<std::size_t>(surface)].second;
        const std::size_t found = s.text.find(form, at);
        // A token's words are consecutive, so last ends one past its final word.
        std::size_t last = w;
        while (last < s.words.size() && surfaceOfWord[last] == surface) ++last;
        // When the token's surface is not at the current position, none of its words is located.
        if (found == std::string::npos || s.text.find_first_not_of(" \t", at) != found) {
            w = last;
            continue;
        }
        std::string joined;
        for (std::size_t k = w; k < last; ++k) joined += s.words[k].form;
        // Sub-ranges are given only when the forms spell the surface exactly. "don't" as "do" +
        // "n't" gets [p,p+2) and [p+2,p+5); parts that spell something else stay unlocated.
        if (joined == form) {
            std::size_t p = found;
            for (std::size_t k = w; k < last; ++k) {
                s.words[k].begin = p;
                s.words[k].end = p + s.words[k].form.size();
                p = s.words[k].end;
            }
        }
        // The cursor passes the whole surface even when its words stayed unlocated.
        at = found + form.size();
        w = last;
    }
}

}  // namespace

std::vector<ConlluSentence> readConllu(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<ConlluSentence> out;
    ConlluSentence current;
    std::vector<std::pair<std::size_t, std::string>> surfaces;  // (last word id, form)
    std::vector<int> surfaceOfWord;
    std::size_t surfaceEnd = 0;
    std::string line;
    std::size_t lineNo = 0;
    // An empty block, such as repeated blank lines or only comments, adds no sentence. The
    // multiword state is reset along with the sentence.
    const auto finish = [&] {
        if (current.words.empty()) return;
        locateWords(current, surfaces, surfaceOfWord);
        out.push_back(std::move(current));
        current = {};
        surfaces.clear();
        surfaceOfWord.clear();
        surfaceEnd = 0;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) {
            finish();
            continue;
        }
        if (line[0] == '#') {
            constexpr std::string_view kText = "# text = ";
            // A sentence without a text line keeps an empty text, so none of its words can be
            // located.
            if (line.starts_with(kText)) current.text = line.substr(kText.size());
            continue;
        }
        const auto cols = splitTabs(line);
        if (cols.size() != 10) {
            std::ostringstream msg;
            msg << path << ":" << lineNo << ": expected 10 columns";
            throw std::runtime_error(msg.str());
        }
        const std::string_view id = cols[0];
        // Empty nodes have decimal ids such as "8.1".
        if (id.find('.') != std::string_view::npos) continue;  // empty node
        if (const auto dash = id.find('-'); dash != std::string_view::npos) {
            // For a range id like "3-4", the token's last word id, 4, is recorded.
            surfaceEnd = std::stoul(std::string(id.substr(dash + 1)));
            surfaces.emplace_back(surfaceEnd, std::string(cols[1]));
            continue;
        }
        ConlluWord word;
        word.form = std::string(cols[1]);
        if (!parseUpos(cols[3], word.upos)) {
            std::ostringstream msg;
            msg << path << ":" << lineNo << ": unknown tag " << cols[3];
            throw std::runtime_error(msg.str());
        }
        // A head of "_" leaves the head at 0.
        if (cols[6] != "_") word.head = std::stoul(std::string(cols[6]));
        word.deprel = std::string(cols[7]);
        const std::size_t wordId = std::stoul(std::string(id));
        // After "3-4", words 3 and 4 get that token's index, and word 5 gets -1.
        const bool inSurface = !surfaces.empty() && wordId <= surfaceEnd;
        surfaceOfWord.push_back(inSurface ? static_cast<int>(surfaces.size() - 1) : -1);
        current.words.push_back(std::move(word));
    }
    // Flushes the last sentence when the file does not end with a blank line.
    finish();
    return out;
}

}  // namespace partsong
