/*
 * Turns the tokens from tokenize into a flat Tree by recursive descent. A node's children are
 * indices of nodes added before it. Precedence runs from loosest to tightest: or, and, not,
 * comparisons, + and -, * and /, unary sign, ^, then numbers, channels, brackets and calls. Each
 * level returns a node index, or -1 once fail() has recorded an error; only the first error is
 * kept, and run() clears the tree when there is one. add() limits tree depth to MaxDepth, and
 * deeper() limits recursion, so deep input ends in an error rather than exhausting the stack.
 */
#include "core/logs/math/MathParser.h"

#include "core/logs/math/MathTokens.h"
#include <QRegularExpression>

namespace Math {

// Built once. maxArgs -1 means no upper limit, and call() looks names up here by lower-case name.
const std::vector<FunctionInfo>& functions()
{
    static const std::vector<FunctionInfo> all{
        {Function::Abs, "abs", 1, 1, "abs(x)", "the value without its sign"},
        {Function::Min, "min", 2, -1, "min(a, b, ...)", "the smallest of the values"},
        {Function::Max, "max", 2, -1, "max(a, b, ...)", "the largest of the values"},
        {Function::Sqrt, "sqrt", 1, 1, "sqrt(x)", "square root (empty below 0)"},
        {Function::If, "if", 3, 3, "if(c, a, b)", "a where c is not 0, else b"},
        {Function::Smooth, "smooth", 2, 2, "smooth(x, seconds)",
         "centred moving average over the given seconds (a fixed number)"},
        {Function::Deriv, "deriv", 1, 1, "deriv(x)", "rate of change per second"},
        {Function::Integ, "integ", 1, 1, "integ(x)", "running integral over time (x times seconds)"},
    };
    return all;
}

namespace {

class Parser {
public:
    // The token list is expected to end with an End token, which run() and primary() test for.
    explicit Parser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) { }

    Parse run()
    {
        if (m_tokens.front().kind == TokenKind::End)
            fail(1, QStringLiteral("the formula is empty"));
        else {
            m_parse.tree.root = orExpr();
            // Leftover input such as "1 2" fails with "the number 2 follows a complete formula".
            if (m_parse.error.ok() && peek().kind != TokenKind::End)
                fail(peek().position, QStringLiteral("%1 follows a complete formula").arg(describe(peek())));
        }
        // On failure the caller gets an empty tree, never partly built nodes.
        if (!m_parse.error.ok())
            m_parse.tree = {};
        return std::move(m_parse);
    }

private:
    std::vector<Token> m_tokens;
    size_t m_at = 0;
    Parse m_parse;
    // Height of each node's subtree, parallel to tree.nodes.
    std::vector<int> m_depth; // per node

    const Token& peek() const { return m_tokens[m_at]; }
    // The index read is clamped to the last token, so taking at the end returns End.
    const Token& take() { return m_tokens[std::min(m_at++, m_tokens.size() - 1)]; }
    bool failed() const { return !m_parse.error.ok(); }

    // Returns -1 so callers can write return fail(...); a later fault never overwrites the first.
    int fail(int position, const QString& reason)
    {
        if (m_parse.error.ok())
            m_parse.error = {position, reason};
        return -1;
    }

    static QString describe(const Token& t)
    {
        switch (t.kind) {
        case TokenKind::Number: return QStringLiteral("the number %1").arg(t.value);
        case TokenKind::Word: return QStringLiteral("\"%1\"").arg(t.text);
        case TokenKind::Channel: return QStringLiteral("the channel [%1]").arg(t.text);
        case TokenKind::Operator: return QStringLiteral("\"%1\"").arg(t.text);
        case TokenKind::Open: return QStringLiteral("\"(\"");
        case TokenKind::Close: return QStringLiteral("\")\"");
        case TokenKind::Comma: return QStringLiteral("\",\"");
        case TokenKind::End: break;
        }
        return QStringLiteral("the end of the formula");
    }

    bool isWord(const char* word) const
    {
        return peek().kind == TokenKind::Word && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOperator(const char* op) const
    {
        return peek().kind == TokenKind::Operator && peek().text == QLatin1String(op);
    }

    // A node's depth is one more than its deepest child: in 1+2 the numbers have depth 1 and the
    // sum 2. A node that would exceed MaxDepth fails and is not added.
    int add(Node node)
    {
        int depth = 1;
        for (int child : node.children)
            depth = std::max(depth, m_depth[size_t(child)] + 1);
        if (depth > MaxDepth)
            return fail(node.position, QStringLiteral("the formula is nested more than %1 deep").arg(MaxDepth));
        m_parse.tree.nodes.push_back(std::move(node));
        m_depth.push_back(depth);
        return int(m_parse.tree.nodes.size()) - 1;
    }

    // A -1 from either side passes through without building a node.
    int binary(BinaryOp op, int left, int right)
    {
        if (left < 0 || right < 0)
            return -1;
        Node n;
        n.kind = NodeKind::Binary;
        n.op = op;
        // Where the whole expression begins, so that an argument's fault points at the argument.
        n.position = m_parse.tree.nodes[size_t(left)].position;
        n.children = {left, right};
        return add(std::move(n));
    }

    // Left-associative: a or b or c groups as (a or b) or c.
    int orExpr()
    {
        int left = andExpr();
        while (!failed() && isWord("or")) {
            take();
            left = binary(BinaryOp::Or, left, andExpr());
        }
        return failed() ? -1 : left;
    }

    int andExpr()
    {
        int left = notExpr();
        while (!failed() && isWord("and")) {
            take();
            left = binary(BinaryOp::And, left, notExpr());
        }
        return failed() ? -1 : left;
    }

    // not binds looser than comparisons, so not [A] > 1 means not ([A] > 1); "not not x" recurses.
    int notExpr()
    {
        if (isWord("not")) {
            const int at = take().position;
            if (!deeper(at))
                return -1;
            const int operand = notExpr();
            --m_recursion;
            if (operand < 0)
                return -1;
            Node n;
            n.kind = NodeKind::Not;
            n.position = at;
            n.children = {operand};
            return add(std::move(n));
        }
        return comparison();
    }

    // An operator outside this table, such as +, ends the loop. Comparisons chain from the left: 3
    // > 2 > 1 is (3 > 2) > 1, which is 1 > 1, giving 0.
    int comparison()
    {
        static const std::pair<const char*, BinaryOp> ops[] = {
            {"<", BinaryOp::Less},          {"<=", BinaryOp::LessEqual}, {">", BinaryOp::Greater},
            {">=", BinaryOp::GreaterEqual}, {"=", BinaryOp::Equal},      {"==", BinaryOp::Equal},
            {"!=", BinaryOp::NotEqual},     {"<>", BinaryOp::NotEqual}};
        int left = sum();
        while (!failed() && peek().kind == TokenKind::Operator) {
            const auto* found = std::find_if(std::begin(ops), std::end(ops),
                                             [&](const auto& o) { return peek().text == QLatin1String(o.first); });
            if (found == std::end(ops))
                break;
            take();
            left = binary(found->second, left, sum());
        }
        return failed() ? -1 : left;
    }

    // Left-associative, so 5-2-1 gives 2.
    int sum()
    {
        int left = product();
        while (!failed() && (isOperator("+") || isOperator("-"))) {
            const bool plus = peek().text == u"+";
            take();
            left = binary(plus ? BinaryOp::Add : BinaryOp::Subtract, left, product());
        }
        return failed() ? -1 : left;
    }

    int product()
    {
        int left = unary();
        while (!failed() && (isOperator("*") || isOperator("/"))) {
            const bool times = peek().text == u"*";
            take();
            left = binary(times ? BinaryOp::Multiply : BinaryOp::Divide, left, unary());
        }
        return failed() ? -1 : left;
    }

    // The sign binds looser than ^, so -2^2 is -(2^2) = -4. A "+" returns its operand with no
    // node, so only deeper() limits a long run of them.
    int unary()
    {
        if (isOperator("-") || isOperator("+")) {
            const bool minus = peek().text == u"-";
            const int at = take().position;
            if (!deeper(at))
                return -1;
            const int operand = unary();
            --m_recursion;
            if (operand < 0 || !minus)
                return operand;
            Node n;
            n.kind = NodeKind::Negate;
            n.position = at;
            n.children = {operand};
            return add(std::move(n));
        }
        return power();
    }
    // Every way the parser calls itself passes here, so no input can run it off the stack
    // before add() has seen a node too deep (a run of minus signs builds no node for "+").
    int m_recursion = 0;
    // Allows 2*MaxDepth nested levels; every call that succeeds is paired with a --m_recursion by
    // its caller.
    bool deeper(int position)
    {
        if (++m_recursion <= 2 * MaxDepth)
            return true;
        fail(position, QStringLiteral("the formula is nested more than %1 deep").arg(MaxDepth));
        return false;
    }

    // The exponent is parsed by unary, so 2^-1 works and 2^3^2 groups as 2^(3^2) = 512.
    int power()
    {
        const int base = primary();
        if (failed() || !isOperator("^"))
            return failed() ? -1 : base;
        const int at = take().position;
        if (!deeper(at))
            return -1;
        const int exponent = unary();
        --m_recursion;
        return binary(BinaryOp::Power, base, exponent);
    }

    int primary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case TokenKind::Number: {
            Node n;
            n.kind = NodeKind::Number;
            n.position = t.position;
            n.value = take().value;
            return add(std::move(n));
        }
        case TokenKind::Channel: return channel(take());
        case TokenKind::Open: {
            // Brackets add no node: "(1)" returns the same index as "1".
            const int at = take().position;
            if (!deeper(at))
                return -1;
            const int inner = orExpr();
            --m_recursion;
            if (failed())
                return -1;
            if (peek().kind != TokenKind::Close)
                return fail(peek().position,
                            QStringLiteral("expected \")\" to close the \"(\" at character %1, found %2")
                                .arg(at)
                                .arg(describe(peek())));
            take();
            return inner;
        }
        case TokenKind::Word: return call(take());
        default: break;
        }
        if (t.kind == TokenKind::End)
            return fail(t.position, QStringLiteral("the formula ends where a value is expected"));
        return fail(t.position, QStringLiteral("%1 stands where a value is expected").arg(describe(t)));
    }

    // Two look-back forms. After the last "@" the text must read "-<number>s": "Speed@-0.5s" gives
    // name Speed, 0.5 seconds back, and written is set to the name so that bind does not try the
    // whole text. Otherwise a trailing "-<digits>" gives samples back: "Speed-3" gives name
    // "Speed" and 3, while written keeps "Speed-3" so bind can prefer a channel named that way.
    int channel(const Token& t)
    {
        Node n;
        n.kind = NodeKind::Channel;
        n.position = t.position;
        n.written = t.text.trimmed();
        n.name = n.written;
        if (n.written.isEmpty())
            return fail(t.position, QStringLiteral("[] names no channel"));
        if (const qsizetype at = n.written.lastIndexOf(u'@'); at >= 0) {
            static const QRegularExpression byTime(QStringLiteral("^\\s*-\\s*(\\d+(?:\\.\\d*)?|\\.\\d+)\\s*s\\s*$"));
            const QRegularExpressionMatch m = byTime.match(n.written.mid(at + 1));
            if (!m.hasMatch())
                return fail(
                    t.position + 1 + int(at),
                    QStringLiteral("a look-back in time is written as [%1@-0.5s]").arg(n.written.left(at).trimmed()));
            n.name = n.written.left(at).trimmed();
            n.lookBack = m.captured(1).toDouble();
            n.lookBackInSeconds = true;
            n.written = n.name; // a name with @ is not taken as a whole
            if (n.name.isEmpty())
                return fail(t.position, QStringLiteral("[%1] names no channel").arg(t.text));
        } else {
            static const QRegularExpression bySamples(QStringLiteral("^(.*\\S)\\s*-\\s*(\\d+)$"));
            if (const QRegularExpressionMatch m = bySamples.match(n.written); m.hasMatch()) {
                n.name = m.captured(1);
                n.lookBack = m.captured(2).toDouble();
            }
        }
        return add(std::move(n));
    }

    // and, or and not reaching here stand where a value belongs. A word without "(" is an error,
    // with a hint for time and lap. time() and lap() become their own node kinds; any other name
    // must be in functions() with an allowed argument count.
    int call(const Token& word)
    {
        const QString lower = word.text.toLower();
        if (lower == u"and" || lower == u"or" || lower == u"not")
            return fail(word.position, QStringLiteral("\"%1\" stands where a value is expected").arg(word.text));
        if (peek().kind != TokenKind::Open) {
            if (lower == u"time" || lower == u"lap")
                return fail(peek().position, QStringLiteral("%1 is written %1()").arg(lower));
            return fail(word.position,
                        QStringLiteral("\"%1\" is not a function or value (channels are written in brackets: [%1])")
                            .arg(word.text));
        }
        const int openAt = take().position;
        if (!deeper(openAt))
            return -1;
        std::vector<int> args;
        if (peek().kind != TokenKind::Close) {
            while (true) {
                const int arg = orExpr();
                if (failed())
                    return -1;
                args.push_back(arg);
                if (peek().kind == TokenKind::Comma) {
                    take();
                    continue;
                }
                if (peek().kind != TokenKind::Close)
                    return fail(
                        peek().position,
                        QStringLiteral("expected \",\" or \")\" in %1(...), found %2").arg(lower, describe(peek())));
                break;
            }
        }
        // The token here is always the ")" checked by the argument loop or the empty-list test.
        take(); // the ")"
        --m_recursion;
        Node n;
        n.position = word.position;
        n.children = args;
        if (lower == u"time" || lower == u"lap") {
            if (!args.empty())
                return fail(word.position, QStringLiteral("%1() takes no argument").arg(lower));
            n.kind = lower == u"time" ? NodeKind::Time : NodeKind::Lap;
            return add(std::move(n));
        }
        const auto& all = functions();
        const auto f =
            std::find_if(all.begin(), all.end(), [&](const FunctionInfo& i) { return lower == QLatin1String(i.name); });
        if (f == all.end())
            return fail(word.position, QStringLiteral("unknown function \"%1\"").arg(word.text));
        const int count = int(args.size());
        if (count < f->minArgs || (f->maxArgs >= 0 && count > f->maxArgs)) {
            // min(1) gives "min takes at least 2 arguments: min(a, b, ...)"; if(1, 2) gives "if
            // takes 3 arguments: if(c, a, b)".
            const QString wanted = f->maxArgs < 0    ? QStringLiteral("at least %1 arguments").arg(f->minArgs)
                                   : f->minArgs == 1 ? QStringLiteral("1 argument")
                                                     : QStringLiteral("%1 arguments").arg(f->minArgs);
            return fail(word.position, QStringLiteral("%1 takes %2: %3").arg(lower, wanted, QLatin1String(f->usage)));
        }
        n.kind = NodeKind::Call;
        n.function = f->function;
        return add(std::move(n));
    }
};

} // namespace

// A tokenizer error is returned as it stands, before any parsing.
Parse parse(const QString& formula)
{
    Tokens tokens = tokenize(formula);
    if (!tokens.error.ok())
        return {{}, tokens.error};
    return Parser(std::move(tokens.tokens)).run();
}

} // namespace Math
