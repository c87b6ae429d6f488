/*
 * Makes test audio by running flite and sox through the shell, and scores recognised text against
 * the spoken text by word edit distance. speak writes a WAV into the given folder and passes it to
 * soxRaw. soxRaw converts it to headerless 16-bit signed samples in spoken.raw and loads that file
 * whole. wordsOf normalises both texts before wordErrors compares them.
 */
#include "support/SpokenAudio.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace partsong::test {

std::optional<std::vector<std::int16_t>> soxRaw(const std::string& input, int rate, int channels,
                                                const std::string& effects, const std::filesystem::path& raw) {
    // -R: sox's dither is the same on every run, so each test hears the same audio.
    const std::string command = "sox -R " + input + " -t raw -e signed-integer -b 16 -r " + std::to_string(rate) +
                                " -c " + std::to_string(channels) + " '" + raw.string() + "' " + effects;
    // A non-zero status from the shell or sox means no file is read.
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two bytes per sample; an odd final byte is dropped by the division.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // Bytes are copied as they are into the sample buffer.
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::filesystem::path spokenRaw(const std::filesystem::path& folder) { return folder / "spoken.raw"; }

std::optional<std::vector<std::int16_t>> speak(const std::string& sentence, const std::string& voice, int rate,
                                               int channels, const std::string& effects,
                                               const std::filesystem::path& folder) {
    const std::string wav = (folder / "spoken.wav").string();
    const std::string command = "flite -voice " + voice + " -t '" + sentence + "' -o '" + wav + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    // The WAV name is quoted here because soxRaw inserts its input unquoted, which lets other
    // callers pass "-n".
    return soxRaw("'" + wav + "'", rate, channels, effects, spokenRaw(folder));
}

// For example, "Don't, STOP!" gives ["don't", "stop"], and a token made only of marks, such as
// "--", is dropped.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        std::string plain;
        for (const char c : word)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'')
                plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!plain.empty()) words.push_back(plain);
    }
    return words;
}

std::size_t wordErrors(const std::vector<std::string>& heard, const std::vector<std::string>& said) {
    // Single-row edit distance: after row i, row[j] is the distance between the first i heard
    // words and the first j said words, and diagonal holds the previous row's row[j-1].
    std::vector<std::size_t> row(said.size() + 1);
    for (std::size_t j = 0; j <= said.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= heard.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= said.size(); ++j) {
            const std::size_t above = row[j];
            // Deleting a heard word, inserting a said one, or matching or substituting the pair:
            // heard "a c" against said "a b c" costs 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (heard[i - 1] == said[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    // With no heard words this is said.size(); with no said words, heard.size().
    return row[said.size()];
}

std::size_t wordErrors(const std::string& heard, const std::string& said) {
    return wordErrors(wordsOf(heard), wordsOf(said));
}

}  // namespace partsong::test
