// The helpers that the unit tests share (rows.h).
#include "rows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// GoogleTest finds this overload by argument type when it prints a parameter, so a row shows as
// its name rather than as a dump of its bytes.
void PrintTo(const readcase& c, std::ostream* out)
{
    *out << c.name;
}

void PrintTo(const messagecase& c, std::ostream* out)
{
    *out << c.name;
}

// A plain function pointer takes a lambda only if it captures nothing. The kind is assigned before
// set runs, so set can read it.
problem made(message kind, void (*set)(problem&))
{
    problem p;
    p.kind = kind;
    set(p);
    return p;
}

// Takes over infile and closes it even when no marker file could be made; then nothing is read,
// and both grades and the result stay as they were.
readback readopened(std::FILE* infile, table& grades)
{
    std::FILE* markers = std::tmpfile();
    EXPECT_TRUE(markers != nullptr);
    readback got;
    if (markers != nullptr) {
        output marked{fileno(markers)};
        readentries(infile, marked, grades, got.found);
        got.markers = contents(markers);
        std::fclose(markers);
    }
    std::fclose(infile);
    return got;
}

readback readtext(const std::string& input, table& grades)
{
    std::FILE* infile = std::tmpfile();
    EXPECT_TRUE(infile != nullptr);
    if (infile == nullptr)
        return {};
    // The size is passed explicitly, so a NUL byte inside input is written too. The rewind must
    // follow, since a stream needs repositioning between writing and reading.
    std::fwrite(input.data(), 1, input.size(), infile);
    std::rewind(infile);
    return readopened(infile, grades);
}

std::string placed(message kind, long long line, long long column)
{
    return std::to_string(line) + ":" + std::to_string(column) + " " + listedtext(kind);
}

// Each placeholder's name stands for what its fact can show.
std::regex pattern(const std::string& listed)
{
    static const std::map<std::string, std::string> facts = {
        {"L", "[0-9]+"},
        {"C", "[0-9]+"},
        {"N", "[0-9]+"},
        {"COUNTED", "[0-9]+ numbers?"},
        {"E", "[0-9]+"},
        {"MARK", ".+"},
        {"LOOKS", "an? [a-z -]+"},
        {"ENTRIES", "(entry [0-9]+|entries [0-9]+( to [0-9]+|(, [0-9]+)* and [0-9]+))"},
        {"NUMBERS", "[^ ,?]+(, [^ ,]+)*( and [^ ,]+( more)?)?"},
        {"LARGEST", "-?1\\.79769e\\+308"},
        {"SHOWN", "[^ ]+"},
        {"REASON", "[^;()]+"},
        {"FOLDER", "FOLDER"},
        {"WORD", ".+"},
        {"FIX", "[^ ?]+"},
        {"DIGIT", "[0-9]"},
        {"SCRIPT", "[A-Z][A-Za-z -]*"},
        {"NAME", ".+"},
        {"TARGET", ".+"},
        {"KEY", ".+"},
        {"ARG", ".*"},
        {"HELP", "gradetable(\\.exe /\\?| --help)"},
    };
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    // "N numbers" is "1 number" or "2 numbers".
    static const std::regex countednumbers(R"(\bN numbers\b)");
    static const std::regex capitals(R"(\b[A-Z]+\b)");
    // Done before the search for capitals, or the N would match as a bare number and "numbers"
    // would stay fixed, refusing "1 number".
    const std::string text = std::regex_replace(listed, countednumbers, "COUNTED");
    std::string regex;
    auto from = text.cbegin();
    for (std::sregex_iterator word(text.begin(), text.end(), capitals), end; word != end; ++word) {
        auto found = facts.find(word->str());
        // Capitals that are no placeholder stay literal: from does not move, so the next piece
        // copied includes them.
        if (found == facts.end())
            continue;
        // Only the text between placeholders is escaped, since the facts are regular expressions
        // themselves. "line L: N numbers" becomes "line ([0-9]+): ([0-9]+ numbers?)".
        regex += std::regex_replace(std::string(from, (*word)[0].first), special, R"(\$&)");
        // Some facts hold groups of their own, so a group's number is not always its placeholder's
        // position.
        regex += "(" + found->second + ")";
        from = (*word)[0].second;
    }
    regex += std::regex_replace(std::string(from, text.cend()), special, R"(\$&)");
    return std::regex(regex);
}

std::string withoutfolder(const std::string& text)
{
    // The replacement is the literal word that the FOLDER fact in pattern matches.
    static const std::regex folder(R"(\(in [^)]*\))");
    return std::regex_replace(text, folder, "(in FOLDER)");
}

// The folder is named in UTF-8, which a narrow path on Windows would read
// in the ANSI code page.
const std::filesystem::path source = std::filesystem::u8path(GRADETABLE_SOURCE_DIR);

std::vector<std::string> linesof(const std::filesystem::path& file)
{
    // Binary mode keeps each CR on every platform, and the loop strips one per line. A file that
    // cannot be opened gives no lines.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
