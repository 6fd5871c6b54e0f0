// Whether partial results are carried as plain doubles (the shipped build) or
// wider (in the x87's 80-bit registers, or unrounded inside a fused
// multiply-add) must not change how many steps a method takes nor the iterate
// it ends on; only the last digits of some residuals may differ. A fault in
// how the solvers compare or round would show here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/stdout_capture.h"

namespace {

// The iteration lines of each section, in report order.
std::vector<std::vector<IterationLine>> sections(const std::string& out)
{
    std::vector<std::vector<IterationLine>> result;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("----", 0) == 0) {
            result.emplace_back();
        } else if (line.find('\t') != std::string::npos && !result.empty()) {
            const std::vector<IterationLine> parsed = parseIterationLines(line + "\n");
            result.back().insert(result.back().end(), parsed.begin(), parsed.end());
        }
    }
    return result;
}

TEST(PrecisionTest, ExtendedPartialResultsKeepLineCountsAndFinalIterates)
{
    const ChildResult shipped = runChild(ROOTS_EXE, {});
    const ChildResult wide = runChild(ROOTS_WIDE_EXE, {});
    ASSERT_EQ(1, shipped.status);
    ASSERT_EQ(1, wide.status);

    // Otherwise the flags did not take and this test would prove nothing.
    EXPECT_NE(shipped.out, wide.out) << "the wider build printed the same digits";

    const auto a = sections(shipped.out);
    const auto b = sections(wide.out);
    ASSERT_EQ(3U, a.size());
    ASSERT_EQ(a.size(), b.size());
    for (size_t s = 0; s < a.size(); s++) {
        ASSERT_EQ(a[s].size(), b[s].size()) << "section " << s;
        ASSERT_FALSE(a[s].empty());
        EXPECT_EQ(a[s].back().x, b[s].back().x) << "section " << s;
    }
}

}  // namespace
