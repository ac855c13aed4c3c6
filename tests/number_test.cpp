// The number's value: the scanner's exact conversion against the C++
// library's, over texts at its short way's limits and many random ones.
#include "rows.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Numbers of a few significant digits skip the general conversion: they
// must read as exactly the double it makes of the same text.  Texts on
// either side of its limits (15 and 16 digits, powers of ten up to 22 and
// beyond), then random ones: 1 to 17 digits, a point anywhere or none,
// leading zeros, a sign, and an exponent that takes the power from -40 to
// 40.
std::vector<std::string> numbertexts()
{
    std::vector<std::string> texts = {
        "123456789012345",
        "1234567890123456",
        "9007199254740993",
        "999999999999999e22",
        "123456789012345e22",
        "123456789012345e23",
        "123456789012345e-22",
        "123456789012345e-23",
        "1e22",
        "1e23",
        "3e23",
        "7e-23",
        "0.1",
        "0.3",
        "-2.5e-3",
        "0.000000000000000000001",
        "2.2250738585072014e-308",
        "4.9e-324",
        "00000000000000000000000000012.5",
        "-0",
    };
    std::mt19937_64 random(28);
    while (texts.size() < 100000) {
        std::string text = random() % 4 == 0 ? "-" : "";
        text += std::string(random() % 8 == 0 ? random() % 5 : 0, '0');
        auto digits = 1 + random() % 17;
        auto point = random() % (digits + 2);  // past the digits: none
        for (std::uint64_t i = 0; i < digits; ++i) {
            if (i == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 81) - 40);
        texts.push_back(text);
    }
    return texts;
}

TEST(conversion, shortNumbersReadAsTheGeneralConversionReadsThem)
{
    const std::vector<std::string> texts = numbertexts();
    constexpr std::size_t perfile = std::size_t{entries} * fields;
    for (std::size_t first = 0; first < texts.size(); first += perfile) {
        std::string input;
        for (std::size_t i = first; i < first + perfile; ++i)
            input += (i < texts.size() ? texts[i] : "0") + (i % fields == fields - 1 ? "\n" : " ");
        table grades{};
        readtext(input, grades);
        for (std::size_t i = first; i < first + perfile && i < texts.size(); ++i) {
            const std::string& text = texts[i];
            bool negative = text[0] == '-';  // the library's reading takes no sign
            double want = libraryread(text.substr(negative ? 1 : 0));
            if (negative)
                want = -want;
            double got = grades[(i - first) / fields][(i - first) % fields];
            ASSERT_TRUE(samebits(got, want)) << text << " read as " << got << ", not " << want;
        }
    }
}

}  // namespace
