#pragma once
// Formula text to a tree. Precedence, loosest first: or; and; not; comparisons (< <= > >= = ==
// != <>); + -; * /; unary minus; ^ (right to left, so 2^3^2 is 2^9 and -2^2 is -4).
#include "core/logs/math/MathError.h"
#include "core/logs/math/MathTree.h"

namespace Math {

inline constexpr int MaxDepth = 200; // deeper formulas are refused rather than risk the stack

struct Parse {
    Tree tree;
    Error error;
};

Parse parse(const QString& formula);

// The names the functions are written with, and how each is called (for the formula dialog).
struct FunctionInfo {
    Function function;
    const char* name;
    int minArgs;
    int maxArgs; // -1: any number from minArgs on
    const char* usage; // "smooth(x, seconds)"
    const char* help;
};
const std::vector<FunctionInfo>& functions();

} // namespace Math
