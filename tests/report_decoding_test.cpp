// The report reader's decoding: UTF-8 with its byte-order mark and UTF-16
// in either byte order read as the same report; other encodings refused by
// name.
#include <gtest/gtest.h>

#include <string>

#include "report_reader.h"
#include "support/convergence_reports.h"

namespace {

// UTF-16 code units of an ASCII or UTF-8 text, in either byte order, after
// the byte-order mark.
std::string utf16(const std::string& text, bool bigEndian)
{
    std::string out = bigEndian ? "\xfe\xff" : "\xff\xfe";
    const auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xff);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        unsigned long code = length == 1 ? c : length == 2 ? c & 0x1f : length == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; k < length; k++) {
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        if (code >= 0x10000) {
            unit(0xd800 + ((code - 0x10000) >> 10));
            unit(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            unit(code);
        }
        i += length;
    }
    return out;
}

TEST(ReportDecodingTest, ReportsSavedOnWindowsAreDecoded)
{
    const std::string german =
        "Dr\xc3\xbc"
        "cken Sie eine beliebige Taste . . . \r\n";
    // A prompt with a letter beyond the 16-bit plane, a surrogate pair.
    const std::string wide = "\xf0\x9f\x98\x80 . . .";
    const std::string failing =
        reportOf(bisectionLines(5, -5), newtonLines(-1.2152504370215302), secantLines(0)) + prompt;
    for (const std::string& report : {realReport() + prompt, failing}) {
        const std::string expected = tablesOf(report);
        const std::string crlf = withCrLf(report);
        // Marked UTF-8, and the UTF-16 that Windows PowerShell 5.1's > writes.
        for (const std::string& form :
             {"\xef\xbb\xbf" + report, "\xef\xbb\xbf" + crlf, utf16(crlf, false), utf16(crlf, true)}) {
            SCOPED_TRACE(form.substr(0, 6));
            EXPECT_EQ(expected, tablesOf(form));
        }
    }
    // A lone surrogate reads as U+FFFD, and what follows it as itself, a
    // NUL too: the refusal quotes the same line as for that text in UTF-8.
    const std::string lone = std::string("\xff\xfe\x0a\x00\x3d\xd8\x00\x00\x41\x00", 10);
    EXPECT_EQ(read(std::string("\n\xef\xbf\xbd\0A", 6)).error, read(lone).error);
    EXPECT_EQ(
        "line 2: expected the bisection banner \"------------- BISECTION "
        "-----------------------------------------\", found \"????A\"",
        read(lone).error);
    // The prompt in other letters than ASCII.
    for (const bool bigEndian : {false, true}) {
        EXPECT_EQ(tablesOf(realReport()), tablesOf(utf16(withCrLf(realReport()) + german, bigEndian)));
        EXPECT_EQ(tablesOf(realReport()), tablesOf(utf16(withCrLf(realReport()) + wide, bigEndian)));
    }
}

TEST(ReportDecodingTest, OtherEncodingsAreRefusedByName)
{
    const std::string report = realReport();
    std::string utf16le;
    std::string utf16be;
    std::string utf32le;
    std::string ebcdic;
    for (const char c : report) {
        utf16le += std::string{c, '\0'};
        utf16be += std::string{'\0', c};
        utf32le += std::string{c, '\0', '\0', '\0'};
        // EBCDIC's line feed and hyphen; the rest does not matter here.
        ebcdic += c == '\n' ? '\x25' : c == '-' ? '\x60' : c;
    }
    struct Case {
        const char* name;
        std::string input;
        std::string message;
    };
    const Case cases[] = {
        {"UTF-32, its mark", std::string("\xff\xfe\0\0", 4) + utf32le, "UTF-32 (little-endian)"},
        {"UTF-32 big-endian, its mark", std::string("\0\0\xfe\xff", 4), "UTF-32 (big-endian)"},
        {"UTF-32 without a mark", utf32le, "UTF-32 (little-endian) without its byte-order mark"},
        {"UTF-16 without a mark", utf16le, "UTF-16 (little-endian) without its byte-order mark"},
        {"UTF-16 big-endian without a mark", utf16be, "UTF-16 (big-endian) without its byte-order mark"},
        {"UTF-7", "+/v8" + report, "UTF-7"},
        {"GB 18030", "\x84\x31\x95\x33" + report, "GB 18030"},
        {"UTF-1", "\xf7\x64\x4c" + report, "UTF-1"},
        {"UTF-EBCDIC", "\xdd\x73\x66\x73" + report, "UTF-EBCDIC"},
        {"SCSU", std::string("\x0e\xfe\xff") + report, "SCSU"},
        {"BOCU-1", "\xfb\xee\x28" + report, "BOCU-1"},
        {"EBCDIC", ebcdic, "EBCDIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.input);
        EXPECT_EQ(
            "line 1: the input is in " + c.message +
                "; convergence reads a report in UTF-8 (or ASCII), or in UTF-16 with its byte-order mark",
            r.error);
        EXPECT_TRUE(r.methods.empty());
    }
    // UTF-16 cut in the middle of a code unit, or of a surrogate pair.
    for (const std::string& tail : {std::string("\x41"), std::string("\x3d\xd8")}) {
        const ReadResult r = read(utf16(report, false) + tail);
        EXPECT_NE(std::string::npos, r.error.find(": the input ends in the middle of a UTF-16 character"))
            << r.error;
    }
}

}  // namespace
