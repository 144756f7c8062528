/*
 * Cuts a formula into tokens in one left-to-right pass, and each token records the 1-based
 * character where it starts. Spaces only separate tokens and are dropped. The first character that
 * fits no token kind stops the pass with an error at its position, and the token list is then
 * incomplete. A pass that succeeds ends with an End token placed one past the last character, so
 * the parser can point there when the text runs out.
 */
#include "core/logs/math/MathTokens.h"

#include <cmath>

namespace Math {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isWordStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool isWordChar(QChar c) { return isWordStart(c) || isDigit(c); }

} // namespace

Tokens tokenize(const QString& formula)
{
    Tokens out;
    const qsizetype n = formula.size();
    qsizetype i = 0;
    // The error position is 1-based like token positions. Returning out lets each failing branch
    // end the whole pass in one statement.
    auto fail = [&](qsizetype at, const QString& reason) {
        out.error = {int(at) + 1, reason};
        return out;
    };
    while (i < n) {
        const QChar c = formula[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.position = int(i) + 1;
        // A dot starts a number only when a digit follows it, so ".5" is a number and a lone "."
        // falls through to the unknown-character error.
        if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(formula[i + 1]))) {
            const qsizetype start = i;
            while (i < n && isDigit(formula[i]))
                ++i;
            if (i < n && formula[i] == u'.') {
                ++i;
                while (i < n && isDigit(formula[i]))
                    ++i;
            }
            // The exponent is taken only when digits follow e, E, e+ or e-. In "2em" the number is
            // 2 and "em" becomes a word.
            if (i < n && (formula[i] == u'e' || formula[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (formula[j] == u'+' || formula[j] == u'-'))
                    ++j;
                if (j < n && isDigit(formula[j])) {
                    i = j;
                    while (i < n && isDigit(formula[i]))
                        ++i;
                }
            }
            bool ok = false;
            t.kind = TokenKind::Number;
            t.value = formula.mid(start, i - start).toDouble(&ok);
            // Text such as "1e999" scans as a number but does not fit in a finite double, so it is
            // refused here.
            if (!ok || !std::isfinite(t.value))
                return fail(start, QStringLiteral("the number %1 is too large").arg(formula.mid(start, i - start)));
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(formula[i]))
                ++i;
            t.kind = TokenKind::Word;
            t.text = formula.mid(start, i - start);
        } else if (c == u'[') {
            const qsizetype close = formula.indexOf(u']', i + 1);
            if (close < 0)
                return fail(i, QStringLiteral("a channel opened with [ is not closed with ]"));
            // Looks for a [ before the closing ], so "[a[b]" fails at the inner [ rather than
            // giving the channel "a[b".
            const qsizetype open = formula.indexOf(u'[', i + 1);
            if (open >= 0 && open < close)
                return fail(open, QStringLiteral("a channel name cannot hold ["));
            t.kind = TokenKind::Channel;
            t.text = formula.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == u']') {
            return fail(i, QStringLiteral("] without a [ before it"));
        } else if (c == u'(' || c == u')' || c == u',') {
            t.kind = c == u'(' ? TokenKind::Open : c == u')' ? TokenKind::Close : TokenKind::Comma;
            ++i;
        } else if (QStringView(u"+-*/^<>=!").contains(c)) {
            t.kind = TokenKind::Operator;
            // Two-character operators are tried first so that "<=" is not read as "<" followed by
            // "=".
            const QString two = formula.mid(i, 2);
            if (two == u"<=" || two == u">=" || two == u"==" || two == u"!=" || two == u"<>") {
                t.text = two;
                i += 2;
            } else if (c == u'!') {
                return fail(i, QStringLiteral("! stands only in != (use not for negation)"));
            } else {
                t.text = c;
                ++i;
            }
        } else {
            return fail(i, QStringLiteral("the character \"%1\" has no meaning here").arg(c));
        }
        out.tokens.push_back(t);
    }
    Token end;
    end.position = int(n) + 1;
    out.tokens.push_back(end);
    return out;
}

} // namespace Math
