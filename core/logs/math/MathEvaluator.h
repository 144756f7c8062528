#pragma once
// A formula evaluated over whole columns: every node yields one value per sample, so a channel of
// a one-hour log costs a few passes over 36,000 numbers. Channels are found by name (exactly, or
// else ignoring case); a look-back before the first sample, a division by zero, the square root
// of a negative number and any result too large for a double give Empty, never a number.
//
//   [X-n]        X n samples back
//   [X@-ts]      X t seconds back, read straight between the two nearest samples
//   smooth(x,s)  the mean of the samples within s/2 seconds either side (fewer at the log's ends;
//                empty samples left out); s is a fixed number
//   deriv(x)     (x[n+1] - x[n-1]) / 2 samples' time, one-sided at the first and last sample
//   integ(x)     running sum of (x[n-1] + x[n]) / 2 x sample time from 0 at the first sample;
//                a stretch next to an empty sample adds nothing, and an empty sample stays empty
//   comparisons, and/or/not  1 or 0 (Empty when an operand is Empty)
//   if(c,a,b)    a where c is not 0, b where it is, Empty where c is Empty
#include "core/logs/math/MathError.h"
#include "core/logs/math/MathInput.h"
#include "core/logs/math/MathTree.h"

namespace Math {

struct Result {
    std::vector<double> values; // Input::samples long when error is ok
    Error error;
};

// A Channel node resolved: which channel, and how many samples back (fractional when given in
// seconds).
struct ChannelRef {
    int channel = -1;
    double samplesBack = 0;
};

// The channels the formula names, resolved against these names: refs[node] for each Channel node
// (channel -1 for other nodes). The error names the first channel the log lacks and any argument
// that must be a fixed number and is not.
Error bind(const Tree& tree, const std::vector<QByteArray>& names, double samplesPerSecond,
           std::vector<ChannelRef>& refs);

Result evaluate(const Tree& tree, const Input& input);

// Parse, bind and evaluate in one.
Result evaluate(const QString& formula, const Input& input);

} // namespace Math
