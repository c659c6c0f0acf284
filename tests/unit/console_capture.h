// Standard output of the stages, seen from a test.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

// Collects what std::cout receives while it lives.
class CoutCapture {
public:
    CoutCapture() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(saved_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

// Death tests match standard error only, and the stages print on standard
// output: the dying child sends its console there, so that the test pins the
// message together with the exit status 1.
#define EXPECT_REFUSAL(statement, pattern)                   \
    EXPECT_EXIT(                                             \
        {                                                    \
            std::cout.rdbuf(std::cerr.rdbuf());              \
            statement;                                       \
        },                                                   \
        testing::ExitedWithCode(1), pattern)
