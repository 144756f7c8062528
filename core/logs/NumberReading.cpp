#include "core/logs/NumberReading.h"
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A TAB is a blank inside a number, except in a line's field, where it ends the field.
template <bool TabEnds> inline bool isBlank(char c) { return c == ' ' || (!TabEnds && c == '\t'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exact powers of ten: a whole mantissa below 2^53 times or divided by one of these is a single
// correctly rounded operation.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissa = std::uint64_t(1) << 53;
constexpr int kMaxDigits = 19; // a uint64 holds any 19 decimal digits

} // namespace

namespace {

template <bool TabEnds> std::optional<double> parseNumber(const char* begin, const char* end, const char** stop)
{
    const char* p = begin;
    struct StopAt {
        const char*& p;
        const char** stop;
        ~StopAt()
        {
            if (stop)
                *stop = p;
        }
    } stopAt{p, stop};
    auto skipBlanks = [&] {
        while (p != end && isBlank<TabEnds>(*p))
            ++p;
    };

    skipBlanks();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    std::uint64_t mantissa = 0;
    int digits = 0; // digits held in mantissa, leading zeros not counted
    bool anyDigit = false; // the text starts with a number at all
    bool truncated = false; // a nonzero digit did not fit in mantissa
    std::int64_t exponent = 0; // value = mantissa * 10^exponent

    for (skipBlanks(); p != end && isDigit(*p); ++p, skipBlanks()) {
        anyDigit = true;
        const int d = *p - '0';
        if (digits < kMaxDigits) {
            if (mantissa != 0 || d != 0) {
                mantissa = mantissa * 10 + std::uint64_t(d);
                ++digits;
            }
        } else {
            ++exponent;
            truncated |= d != 0;
        }
    }
    if (p != end && *p == '.') {
        ++p;
        for (skipBlanks(); p != end && isDigit(*p); ++p, skipBlanks()) {
            anyDigit = true;
            const int d = *p - '0';
            if (digits < kMaxDigits) {
                if (mantissa != 0 || d != 0) {
                    mantissa = mantissa * 10 + std::uint64_t(d);
                    ++digits;
                }
                --exponent;
            } else {
                truncated |= d != 0;
            }
        }
    }
    if (!anyDigit)
        return 0.0;

    // An exponent counts only when digits follow the letter and its sign.
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        while (q != end && isBlank<TabEnds>(*q))
            ++q;
        bool expNegative = false;
        if (q != end && (*q == '+' || *q == '-')) {
            expNegative = *q == '-';
            ++q;
        }
        while (q != end && isBlank<TabEnds>(*q))
            ++q;
        if (q != end && isDigit(*q)) {
            std::int64_t e = 0;
            for (; q != end && (isDigit(*q) || isBlank<TabEnds>(*q)); ++q)
                if (isDigit(*q) && e < 1'000'000'000)
                    e = e * 10 + (*q - '0');
            exponent += expNegative ? -e : e;
            p = q;
        }
    }

    if (mantissa == 0)
        return 0.0;
    if (!truncated && mantissa <= kExactMantissa && exponent >= -22 && exponent <= 22) {
        const double m = double(mantissa);
        const double v = exponent >= 0 ? m * kPow10[exponent] : m / kPow10[-exponent];
        return negative ? -v : v;
    }

    // Rare: many digits or a large exponent. Hand the number, blanks taken out, to the
    // standard library's correctly rounded reader.
    std::string text;
    for (const char* c = begin; c != p; ++c)
        if (!isBlank<TabEnds>(*c) && *c != '+')
            text += *c;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        if (exponent + digits > 0)
            return std::nullopt; // too large for a double
        return 0.0; // underflows
    }
    if (ec != std::errc())
        return 0.0;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> readNumber(const char* begin, const char* end) { return parseNumber<false>(begin, end, nullptr); }

std::optional<double> readFieldNumber(const char* begin, const char* lineEnd, const char** stop)
{
    return parseNumber<true>(begin, lineEnd, stop);
}

std::optional<double> readNumber(const ByteText& text)
{
    return readNumber(text.constData(), text.constData() + text.size());
}

std::optional<qint16> readTypeCode(const char* begin, const char* end)
{
    const std::optional<double> value = readNumber(begin, end);
    if (!value)
        return std::nullopt;
    const double whole = std::round(*value);
    if (!(whole >= -32768.0 && whole <= 32767.0))
        return std::nullopt;
    return qint16(whole);
}
