// The documents against the catalogue.  The reference page lists every sentence of
// the catalogue, in its order, as listedtext writes it; the README's table
// quotes such sentences; and every message that a reader row or a case
// folder expects is a sentence of the catalogue filled in.  The folder
// named in a message differs from run to run, so "(in ...)" is compared as
// "(in FOLDER)".
#include "rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The messages the tests expect, without the program's name.
std::set<std::string> printedmessages()
{
    std::set<std::string> printed;
    for (const readcase& c : readcases)
        for (const finding& f : c.problems)
            if (!f.shown.empty())
                printed.insert(f.shown);
    for (const messagecase& c : messagecases)
        printed.insert(withoutfolder(c.line));
    for (const auto& folder : std::filesystem::directory_iterator(source / "tests/cases"))
        for (const char* name : {"stderr", "stderr.windows"})
            for (const std::string& line : linesof(folder.path() / name))
                if (line.rfind("gradetable: ", 0) == 0)
                    printed.insert(withoutfolder(line.substr(12)));
    return printed;
}

std::vector<std::string> listedtexts()
{
    std::vector<std::string> listed(messagecount);
    for (int k = 0; k < messagecount; ++k)
        listed[static_cast<std::size_t>(k)] = listedtext(static_cast<message>(k));
    return listed;
}

std::string unroff(std::string text)
{
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\\e", "\\"}, {"\\-", "-"}, {"\\&", ""}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
    return text;
}

// Each ".It Sy" of the reference page's list of messages.
std::vector<std::string> manualmessages()
{
    std::vector<std::string> messages;
    static const std::regex item(R"re(^\.It Sy "(.*)"$)re");
    std::smatch found;
    for (const std::string& line : linesof(source / "man/gradetable-messages.7"))
        if (std::regex_match(line, found, item))
            messages.push_back(unroff(found[1]));
    return messages;
}

// Each row of the README's table of messages: its first cell, in backticks.
std::vector<std::string> readmemessages()
{
    std::vector<std::string> messages;
    static const std::regex row("^\\| `([^`]+)` \\|");
    std::smatch found;
    for (const std::string& line : linesof(source / "README.md"))
        if (std::regex_search(line, found, row))
            messages.push_back(found[1]);
    return messages;
}

// Each sentence is held to its own item, never by its index, so that a row
// added to the catalogue, or an item to the manual, fails alone.
TEST(documents, theManualListsTheCatalogueInOrder)
{
    const std::vector<std::string> manual = manualmessages();
    const std::vector<std::string> listed = listedtexts();
    for (const std::string& sentence : listed)
        EXPECT_NE(std::find(manual.begin(), manual.end(), sentence), manual.end())
            << "the manual has no item for: " << sentence;
    std::ptrdiff_t latest = 0;  // of the catalogue's sentences the manual has listed
    for (const std::string& item : manual) {
        auto at = std::find(listed.begin(), listed.end(), item);
        if (at == listed.end()) {
            ADD_FAILURE() << "the manual's item is no sentence of the catalogue: " << item;
            continue;
        }
        EXPECT_GE(at - listed.begin(), latest) << "the manual lists this out of order: " << item;
        latest = std::max(latest, at - listed.begin());
    }
}

// A line in an 80-column window wraps at most once.
TEST(documents, noSentenceIsLongerThan120Characters)
{
    for (const std::string& listed : listedtexts())
        EXPECT_LE(("gradetable: " + listed).size(), 120U) << listed;
}

TEST(documents, theReadmeQuotesOnlySentencesOfTheCatalogue)
{
    const std::vector<std::string> listed = listedtexts();
    const std::vector<std::string> readme = readmemessages();
    EXPECT_GE(readme.size(), 5U) << "the README's table of messages was not found";
    for (const std::string& message : readme)
        EXPECT_NE(std::find(listed.begin(), listed.end(), message), listed.end())
            << "README.md quotes: " << message;
}

// The lines of each block of a Markdown file shown as text (```text).
std::vector<std::vector<std::string>> textblocks(const std::filesystem::path& document)
{
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    for (const std::string& line : linesof(document)) {
        if (inside && line == "```")
            inside = false;
        else if (inside)
            blocks.back().push_back(line);
        else if (line == "```text") {
            blocks.emplace_back();
            inside = true;
        }
    }
    return blocks;
}

// The lines indented by four blanks that follow a line, in a text such as
// the Windows guide, without the blanks.
std::vector<std::string> indentedafter(const std::vector<std::string>& lines,
                                       const std::string& before)
{
    std::vector<std::string> shown;
    auto at = std::find(lines.begin(), lines.end(), before);
    if (at == lines.end())
        return shown;
    for (++at; at != lines.end() && (at->empty() || at->rfind("    ", 0) == 0); ++at) {
        if (!at->empty())
            shown.push_back(at->substr(4));
        else if (!shown.empty())
            break;
    }
    return shown;
}

// The README's example is examples/input.txt, which the case example runs,
// and the table it shows next is the one that run shows; the Windows
// guide's are the same, but for the blank that ends each row.
TEST(documents, theReadmesExampleIsTheExampleAndItsTable)
{
    const std::vector<std::string> input = linesof(source / "examples/input.txt");
    const std::vector<std::string> table = linesof(source / "tests/cases/example/stdout");
    EXPECT_EQ(linesof(source / "tests/cases/example/files/input.txt"), input)
        << "the case example does not run examples/input.txt";
    const auto blocks = textblocks(source / "README.md");
    auto shown = std::find(blocks.begin(), blocks.end(), input);
    ASSERT_NE(shown, blocks.end()) << "README.md shows no block that is examples/input.txt";
    ASSERT_NE(shown + 1, blocks.end()) << "README.md shows no table after its example";
    EXPECT_EQ(shown[1], table) << "README.md's table is not the example's";
    const std::vector<std::string> guide = linesof(source / "packaging/windows/USERGUIDE.txt.in");
    EXPECT_EQ(indentedafter(guide, "The folder examples holds an input.txt to try it with:"), input)
        << "the Windows guide's example is not examples/input.txt";
    std::vector<std::string> trimmed(table.size());
    std::transform(table.begin(), table.end(), trimmed.begin(), [](const std::string& row) {
        return row.substr(0, row.find_last_not_of(' ') + 1);
    });
    EXPECT_EQ(indentedafter(guide, "From it, gradetable.exe makes this table:"), trimmed)
        << "the Windows guide's table is not the example's";
}

// So that a sentence that no test shows, or a test's message that no
// sentence makes, cannot go unnoticed.
TEST(documents, everySentenceIsShownAndEveryMessageShownIsASentence)
{
    const std::set<std::string> shown = printedmessages();
    const std::vector<std::string> listed = listedtexts();
    std::vector<std::regex> patterns(listed.size());
    std::transform(listed.begin(), listed.end(), patterns.begin(), pattern);
    for (std::size_t k = 0; k < listed.size(); ++k)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&patterns, k](const std::string& text) {
                                    return std::regex_match(text, patterns[k]);
                                }))
            << "no test shows: " << listed[k];
    for (const std::string& text : shown)
        EXPECT_TRUE(std::any_of(
            patterns.begin(), patterns.end(),
            [&text](const std::regex& wanted) { return std::regex_match(text, wanted); }))
            << "no sentence makes: " << text;
}

// Each option that --help lists ("  -h, --help  show this help") is named
// in the manual: "-h" as "Fl h", "--help" as "Fl \-help", "/?" as "Cm /?".
TEST(documents, theManualNamesEveryOptionOfTheHelp)
{
    std::string manual;
    for (const std::string& line : linesof(source / "man/gradetable.1"))
        manual += line + "\n";
    for (const char* help : {"tests/cases/help/stdout", "tests/cases/help/stdout.windows"}) {
        for (const std::string& line : linesof(source / help)) {
            if (line.size() < 3 || line.compare(0, 2, "  ") != 0 ||
                (line[2] != '-' && line[2] != '/'))
                continue;
            std::string names = line.substr(2, line.find("  ", 2) - 2);
            for (std::size_t at = 0; at < names.size();) {
                std::size_t end = names.find(", ", at);
                std::string name = names.substr(at, end == std::string::npos ? end : end - at);
                at = end == std::string::npos ? names.size() : end + 2;
                std::string roff = name[0] == '/'                  ? "Cm " + name
                                   : name.compare(0, 2, "--") == 0 ? "Fl \\-" + name.substr(2)
                                                                   : "Fl " + name.substr(1);
                EXPECT_NE(manual.find(roff), std::string::npos) << "the manual lacks " << name;
            }
        }
    }
}

// A message the Windows guide quotes starts a line with "gradetable: " and
// goes on in lines indented by two blanks; it must be one that is shown, as
// it stands.
std::vector<std::string> quotedmessages(const std::filesystem::path& document)
{
    std::vector<std::string> quoted;
    bool inside = false;
    for (const std::string& line : linesof(document)) {
        if (line.rfind("gradetable: ", 0) == 0) {
            quoted.push_back(line.substr(12));
            inside = true;
        } else if (inside && line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
            quoted.back() += " " + line.substr(2);
        } else {
            inside = false;
        }
    }
    return quoted;
}

// The commands that the README gives for a command prompt, for the version
// in VERSION, are the guide's; a case (guide-command-from-another-drive)
// runs the guide's own, as the zip's USERGUIDE.txt gives them, under Wine
// from another drive.
TEST(documents, theReadmesWindowsCommandsAreTheGuides)
{
    const std::string version = linesof(source / "VERSION").at(0);
    std::set<std::string> guide;
    for (const std::string& line : linesof(source / "packaging/windows/USERGUIDE.txt.in"))
        if (line.rfind("    cd /d ", 0) == 0 || line.rfind("    \"%USERPROFILE%", 0) == 0)
            guide.insert(line.substr(4));
    EXPECT_EQ(guide.size(), 2U) << "the guide's commands were not found";
    std::size_t shown = 0;
    for (const std::string& line : linesof(source / "README.md"))
        if (line.rfind("  cd /d ", 0) == 0 || line.rfind("  \"%USERPROFILE%", 0) == 0) {
            ++shown;
            std::string command = line.substr(2);
            for (const auto& [from, to] :
                 {std::pair<std::string, std::string>{version, "@PROJECT_VERSION@"},
                  {"windows-x86_64", "windows-@CMAKE_SYSTEM_PROCESSOR@"}})
                if (auto at = command.find(from); at != std::string::npos)
                    command.replace(at, from.size(), to);
            EXPECT_EQ(guide.count(command), 1U) << line;
        }
    EXPECT_EQ(shown, 2U) << "the README's commands were not found";
}

// A case that the Windows guide describes says so by a file named guide:
// every line that its run gives on Windows, which its folder holds to, is
// quoted in the guide, so that the guide says what the program says in
// each case it tells of.
TEST(documents, theWindowsGuideQuotesWhatEachOfItsCasesSays)
{
    std::vector<std::string> quoted = quotedmessages(source / "packaging/windows/USERGUIDE.txt.in");
    std::transform(quoted.begin(), quoted.end(), quoted.begin(), withoutfolder);
    int cases = 0;
    for (const auto& folder : std::filesystem::directory_iterator(source / "tests/cases")) {
        if (!std::filesystem::exists(folder.path() / "guide"))
            continue;
        ++cases;
        std::filesystem::path said = folder.path() / "stderr.windows";
        if (!std::filesystem::exists(said))
            said = folder.path() / "stderr";
        for (const std::string& line : linesof(said))
            EXPECT_NE(std::find(quoted.begin(), quoted.end(), withoutfolder(line.substr(12))),
                      quoted.end())
                << "the guide does not quote what " << folder.path().filename()
                << " says: " << line;
    }
    EXPECT_GE(cases, 5) << "the cases that the guide describes were not found";
}

TEST(documents, theGuidesQuoteOnlyMessagesThatAreShown)
{
    const std::set<std::string> shown = printedmessages();
    for (const char* guide : {"packaging/windows/USERGUIDE.txt.in", "USERGUIDE.txt"}) {
        std::vector<std::string> quoted = quotedmessages(source / guide);
        EXPECT_GE(quoted.size(), 10U) << guide << " quotes too few messages; was it found?";
        for (const std::string& message : quoted)
            EXPECT_EQ(shown.count(withoutfolder(message)), 1U) << guide << ": " << message;
    }
}

}  // namespace
