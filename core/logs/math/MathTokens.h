#pragma once
// A formula cut into tokens: numbers, words (functions and and/or/not), bracketed channels,
// operators and punctuation, each with the character where it begins.
#include "core/logs/math/MathError.h"
#include <QString>
#include <vector>

namespace Math {

enum class TokenKind {
    Number, // value
    Word, // text: a function name or and / or / not
    Channel, // text: what stands between [ and ]
    Operator, // text: + - * / ^ < <= > >= = == != <>
    Open,
    Close,
    Comma,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    int position = 0; // 1-based
    QString text;
    double value = 0;
};

struct Tokens {
    std::vector<Token> tokens; // ends with an End token when error is ok
    Error error;
};

Tokens tokenize(const QString& formula);

} // namespace Math
