// Parameterised tests named after their cases. GoogleTest takes only
// letters, digits and '_' in a test's name, so every other character of a
// case's name becomes '_'.
#ifndef ROOTS_TESTS_CASE_NAME_H
#define ROOTS_TESTS_CASE_NAME_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

inline std::string testName(std::string name)
{
    for (char& c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return name;
}

// INSTANTIATE_TEST_SUITE_P's namer for cases that have a `name`.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return testName(info.param.name);
    }
};

#endif
