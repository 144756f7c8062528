/*
 * Evaluates a parsed formula tree over whole columns of samples. The formula overload parses
 * first. The tree overload calls bind, which resolves every Channel node to a channel index and a
 * sample shift and checks smooth's seconds. It then hands the tree, input and those refs to
 * Evaluator, which recursively turns each node into a column of Input::samples values. Subtrees
 * that read no channel, time, lap or whole-column function are worked out once by fixedValue and
 * spread over the column. Empty (NaN) passes through arithmetic, and finiteOrEmpty turns any
 * infinite result into Empty.
 */
#include "core/logs/math/MathEvaluator.h"

#include "core/logs/math/MathParser.h"
#include <algorithm>

namespace Math {

namespace {

using Column = std::vector<double>;

// Infinities as well as NaN become Empty, so an overflow such as 1e308 * 10 reads as a missing
// value, not inf.
double finiteOrEmpty(double v) { return std::isfinite(v) ? v : Empty; }

// One operation on two sample values. An Empty operand gives Empty before the switch, so
// comparisons and and/or never see NaN. Their bool results come back as 1.0 or 0.0 through the
// double return type.
double apply(BinaryOp op, double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return Empty;
    switch (op) {
    case BinaryOp::Add: return finiteOrEmpty(a + b);
    case BinaryOp::Subtract: return finiteOrEmpty(a - b);
    case BinaryOp::Multiply: return finiteOrEmpty(a * b);
    // A divisor of exactly 0 is Empty. A tiny divisor that overflows to inf is caught by
    // finiteOrEmpty instead.
    case BinaryOp::Divide: return b == 0 ? Empty : finiteOrEmpty(a / b);
    case BinaryOp::Power: return finiteOrEmpty(std::pow(a, b));
    case BinaryOp::Less: return a < b;
    case BinaryOp::LessEqual: return a <= b;
    case BinaryOp::Greater: return a > b;
    case BinaryOp::GreaterEqual: return a >= b;
    case BinaryOp::Equal: return a == b;
    case BinaryOp::NotEqual: return a != b;
    case BinaryOp::And: return a != 0 && b != 0;
    case BinaryOp::Or: return a != 0 || b != 0;
    }
    return Empty;
}

// Applies a per-sample function to count argument values. Any Empty argument gives Empty, except
// for if, whose unchosen branch may be Empty. It relies on the argument counts checked in parse:
// one for abs and sqrt, three for if, at least two for min and max.
double applyCall(Function f, const double* args, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::isnan(args[i]) && f != Function::If)
            return Empty;
    switch (f) {
    case Function::Abs: return std::fabs(args[0]);
    case Function::Sqrt: return args[0] < 0 ? Empty : std::sqrt(args[0]);
    case Function::Min: return *std::min_element(args, args + count);
    case Function::Max: return *std::max_element(args, args + count);
    // if(1, Empty, 3) gives Empty, if(0, Empty, 3) gives 3, and an Empty condition gives Empty.
    case Function::If: return std::isnan(args[0]) ? Empty : args[0] != 0 ? args[1] : args[2];
    case Function::Smooth:
    case Function::Deriv:
    // These depend on neighbouring samples and are computed by Evaluator::call; reaching here
    // gives Empty.
    case Function::Integ: break; // over whole columns only
    }
    return Empty;
}

// A node whose value is the same at every sample, worked out once.
bool isFixed(const Tree& tree, int index)
{
    // A Number is fixed. Channel, Time and Lap never are, and neither are smooth, deriv and integ.
    // Any other node is fixed only when all its children are. So sqrt(2)*3 is fixed, while
    // [Speed]+1 is not.
    const Node& n = tree.nodes[size_t(index)];
    switch (n.kind) {
    case NodeKind::Number: return true;
    case NodeKind::Channel:
    case NodeKind::Time:
    case NodeKind::Lap: return false;
    case NodeKind::Call:
        if (n.function == Function::Smooth || n.function == Function::Deriv || n.function == Function::Integ)
            return false;
        break;
    default: break;
    }
    return std::all_of(n.children.begin(), n.children.end(), [&](int c) { return isFixed(tree, c); });
}

double fixedValue(const Tree& tree, int index)
{
    // The one value of a node that isFixed accepts, under the same Empty rules as the column path.
    // Kinds that are not fixed give Empty.
    const Node& n = tree.nodes[size_t(index)];
    switch (n.kind) {
    case NodeKind::Number: return n.value;
    case NodeKind::Negate: return -fixedValue(tree, n.children[0]);
    case NodeKind::Not: {
        const double v = fixedValue(tree, n.children[0]);
        return std::isnan(v) ? Empty : double(v == 0);
    }
    case NodeKind::Binary: return apply(n.op, fixedValue(tree, n.children[0]), fixedValue(tree, n.children[1]));
    case NodeKind::Call: {
        std::vector<double> args;
        for (int c : n.children)
            args.push_back(fixedValue(tree, c));
        return applyCall(n.function, args.data(), args.size());
    }
    default: break;
    }
    return Empty;
}

// First an exact match on the trimmed Latin-1 name, then a case-insensitive one. An exact match
// therefore wins over an earlier name differing only by case: for names "speed", "Speed" and
// wanted "Speed" the result is 1. Gives -1 when nothing matches.
int findChannel(const std::vector<QByteArray>& names, const QString& wanted)
{
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (size_t k = 0; k < names.size(); ++k)
            if (QString::fromLatin1(names[k]).trimmed().compare(wanted, cs) == 0)
                return int(k);
    return -1;
}

// Keeps references to the tree, input and refs, so all three must outlive it. Each eval call
// returns a new column of m_n values.
class Evaluator {
public:
    // A negative sample count is clamped to 0, giving empty columns.
    Evaluator(const Tree& tree, const Input& input, const std::vector<ChannelRef>& refs)
        : m_tree(tree), m_input(input), m_refs(refs), m_n(size_t(std::max<qsizetype>(input.samples, 0)))
    { }

    Column eval(int index)
    {
        const Node& node = m_tree.nodes[size_t(index)];
        // A fixed subtree is computed once and repeated over the column; a non-finite result
        // becomes Empty.
        if (isFixed(m_tree, index))
            return Column(m_n, finiteOrEmpty(fixedValue(m_tree, index)));
        switch (node.kind) {
        // refs is indexed by node index, as bind fills it.
        case NodeKind::Channel: return channel(m_refs[size_t(index)]);
        case NodeKind::Time: {
            Column out(m_n);
            for (size_t i = 0; i < m_n; ++i)
                out[i] = double(i) / m_input.samplesPerSecond;
            return out;
        }
        case NodeKind::Lap: {
            Column out(m_n, Empty);
            // A lap span shorter than the log leaves the remaining samples Empty.
            for (size_t i = 0; i < std::min(m_n, m_input.laps.size()); ++i)
                out[i] = finiteOrEmpty(m_input.laps[i]);
            return out;
        }
        case NodeKind::Negate: {
            Column v = eval(node.children[0]);
            for (double& x : v)
                x = -x;
            return v;
        }
        case NodeKind::Not: {
            Column v = eval(node.children[0]);
            for (double& x : v)
                x = std::isnan(x) ? Empty : double(x == 0);
            return v;
        }
        case NodeKind::Binary: return binary(node);
        case NodeKind::Call: return call(node);
        case NodeKind::Number: break;
        }
        return Column(m_n, Empty);
    }

private:
    const Tree& m_tree;
    const Input& m_input;
    const std::vector<ChannelRef>& m_refs;
    const size_t m_n;

    // The channel's readings delayed by samplesBack samples. A missing column function or a short
    // span leaves the later samples Empty, and a shift at or beyond the available data gives an
    // all-Empty column.
    Column channel(const ChannelRef& ref)
    {
        Column out(m_n, Empty);
        const std::span<const double> in = m_input.column ? m_input.column(ref.channel) : std::span<const double>();
        const size_t have = std::min(m_n, in.size());
        const double back = ref.samplesBack;
        // The 1e-9 tolerance makes a shift worked out from seconds that lands a hair below a whole
        // number, such as 2.9999999999, count as 3 with part clamped to 0, not 2 with part near 1.
        const double whole = std::floor(back + 1e-9);
        const double part = std::max(0.0, back - whole);
        if (!std::isfinite(back) || whole >= double(have))
            return out;
        // With a fractional part, [X@-0.25s] at 10 samples per second gives back 2.5, whole 2 and
        // part 0.5. Then out[i] = in[i-2]*0.5 + in[i-3]*0.5, starting at i = 3 so that index i-3
        // exists.
        const size_t shift = size_t(whole);
        // Whole shift: [X-2] at sample 5 reads sample 3, and the first two samples stay Empty.
        if (part < 1e-9) {
            for (size_t i = shift; i < have; ++i)
                out[i] = finiteOrEmpty(in[i - shift]);
            return out;
        }
        // Between samples i - shift - 1 and i - shift.
        for (size_t i = shift + 1; i < have; ++i)
            out[i] = finiteOrEmpty(in[i - shift] * (1 - part) + in[i - shift - 1] * part);
        return out;
    }

    // Both operands become full columns and the result is written into the left one. Add, subtract
    // and multiply skip apply's Empty test, since NaN already carries through them and
    // finiteOrEmpty keeps it Empty.
    Column binary(const Node& node)
    {
        Column a = eval(node.children[0]);
        const Column b = eval(node.children[1]);
        const BinaryOp op = node.op;
        switch (op) {
        case BinaryOp::Add:
            for (size_t i = 0; i < m_n; ++i)
                a[i] = finiteOrEmpty(a[i] + b[i]);
            break;
        case BinaryOp::Subtract:
            for (size_t i = 0; i < m_n; ++i)
                a[i] = finiteOrEmpty(a[i] - b[i]);
            break;
        case BinaryOp::Multiply:
            for (size_t i = 0; i < m_n; ++i)
                a[i] = finiteOrEmpty(a[i] * b[i]);
            break;
        // Comparisons and and/or need apply's explicit Empty test, because NaN would otherwise
        // compare as 0 or 1.
        default:
            for (size_t i = 0; i < m_n; ++i)
                a[i] = apply(op, a[i], b[i]);
            break;
        }
        return a;
    }

    // smooth, deriv and integ work on whole columns. smooth's width comes from fixedValue, which
    // holds because bind rejected a seconds argument that is not fixed or not above 0. Any other
    // function evaluates every argument column, then calls applyCall per sample through one reused
    // buffer.
    Column call(const Node& node)
    {
        switch (node.function) {
        case Function::Smooth: return smooth(eval(node.children[0]), fixedValue(m_tree, node.children[1]));
        case Function::Deriv: return deriv(eval(node.children[0]));
        case Function::Integ: return integ(eval(node.children[0]));
        default: break;
        }
        std::vector<Column> args;
        for (int c : node.children)
            args.push_back(eval(c));
        Column out(m_n);
        std::vector<double> at(args.size());
        for (size_t i = 0; i < m_n; ++i) {
            for (size_t a = 0; a < args.size(); ++a)
                at[a] = args[a][i];
            out[i] = applyCall(node.function, at.data(), at.size());
        }
        return out;
    }

    // The half width is floor(seconds*rate/2) samples: smooth(x,1) at 10 per second gives half 5
    // and averages samples i-5 to i+5. The window is shorter at the ends. Empty samples count in
    // neither the sum nor the count, and a window with no values stays Empty.
    Column smooth(const Column& x, double seconds) const
    {
        const double halfWidth = std::floor(seconds * m_input.samplesPerSecond / 2 + 1e-9);
        // A width beyond the log becomes the whole log, which also keeps i + half + 1 from
        // overflowing.
        const size_t half = halfWidth >= double(m_n) ? m_n : size_t(halfWidth);
        // Running sums of the values and of how many are not empty.
        std::vector<double> sum(m_n + 1, 0.0);
        std::vector<size_t> count(m_n + 1, 0);
        for (size_t i = 0; i < m_n; ++i) {
            const bool empty = std::isnan(x[i]);
            sum[i + 1] = sum[i] + (empty ? 0.0 : x[i]);
            count[i + 1] = count[i] + (empty ? 0 : 1);
        }
        Column out(m_n, Empty);
        for (size_t i = 0; i < m_n; ++i) {
            // from and to form a half-open window in the running-sum arrays, which are one longer
            // than the column.
            const size_t from = i > half ? i - half : 0;
            const size_t to = std::min(m_n, i + half + 1);
            const size_t c = count[to] - count[from];
            if (c > 0)
                out[i] = finiteOrEmpty((sum[to] - sum[from]) / double(c));
        }
        return out;
    }

    // Central difference per second. At 10 per second, x = 0, 1, 4 gives (4-0)*10/2 = 20 at sample
    // 1. The ends use one-sided differences. An Empty neighbour makes the result Empty, and fewer
    // than 2 samples give all Empty.
    Column deriv(const Column& x) const
    {
        Column out(m_n, Empty);
        if (m_n < 2)
            return out;
        const double rate = m_input.samplesPerSecond;
        out[0] = finiteOrEmpty((x[1] - x[0]) * rate);
        for (size_t i = 1; i + 1 < m_n; ++i)
            out[i] = finiteOrEmpty((x[i + 1] - x[i - 1]) * rate / 2);
        out[m_n - 1] = finiteOrEmpty((x[m_n - 1] - x[m_n - 2]) * rate);
        return out;
    }

    // Trapezoid rule. At 10 per second, x = 2, 4 gives 0 at sample 0 and (2+4)/2*0.1 = 0.3 at
    // sample 1. A step touching an Empty sample adds nothing, and the total carries on past the
    // gap.
    Column integ(const Column& x) const
    {
        Column out(m_n, Empty);
        const double dt = 1 / m_input.samplesPerSecond;
        double total = 0;
        for (size_t i = 0; i < m_n; ++i) {
            if (i > 0 && !std::isnan(x[i]) && !std::isnan(x[i - 1]))
                total += (x[i - 1] + x[i]) / 2 * dt;
            if (!std::isnan(x[i]))
                out[i] = finiteOrEmpty(total);
        }
        return out;
    }
};

} // namespace

// refs gets one default entry (channel -1) per node. For a Channel node whose written text differs
// from its name, the whole text is tried first: [X-1] reads a channel really named "X-1" if one
// exists. Otherwise the name is looked up and a look-back in seconds is scaled to samples, so
// [X@-0.5s] at 10 per second is 5 back. The first missing channel or bad smooth argument ends the
// scan with an error, leaving refs partly filled.
Error bind(const Tree& tree, const std::vector<QByteArray>& names, double samplesPerSecond,
           std::vector<ChannelRef>& refs)
{
    refs.assign(tree.nodes.size(), {});
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const Node& n = tree.nodes[i];
        if (n.kind == NodeKind::Channel) {
            // A name that itself ends in "-1" is taken whole before it is read as a look-back.
            if (const int whole = n.written != n.name ? findChannel(names, n.written) : -1; whole >= 0)
                refs[i] = {whole, 0};
            else if (const int k = findChannel(names, n.name); k >= 0)
                refs[i] = {k, n.lookBackInSeconds ? n.lookBack * samplesPerSecond : n.lookBack};
            else
                return {n.position, QStringLiteral("this log has no channel \"%1\"").arg(n.name)};
        }
        if (n.kind == NodeKind::Call && n.function == Function::Smooth) {
            const int seconds = n.children[1];
            const Node& arg = tree.nodes[size_t(seconds)];
            if (!isFixed(tree, seconds))
                return {arg.position, QStringLiteral("smooth takes a fixed number of seconds, not one that changes")};
            const double s = fixedValue(tree, seconds);
            // !(s > 0) also rejects NaN, such as smooth(x, sqrt(-1)).
            if (!(s > 0) || !std::isfinite(s))
                return {arg.position, QStringLiteral("smooth takes a number of seconds above 0")};
        }
    }
    return {};
}

// values stay empty when bind fails, and also, with no error, when the tree has no root or the
// rate is not positive.
Result evaluate(const Tree& tree, const Input& input)
{
    Result r;
    std::vector<ChannelRef> refs;
    r.error = bind(tree, input.names, input.samplesPerSecond, refs);
    if (!r.error.ok() || tree.root < 0 || !(input.samplesPerSecond > 0))
        return r;
    r.values = Evaluator(tree, input, refs).eval(tree.root);
    return r;
}

// A parse error comes back with no values, before any channel is looked up.
Result evaluate(const QString& formula, const Input& input)
{
    const Parse p = parse(formula);
    if (!p.error.ok())
        return {{}, p.error};
    return evaluate(p.tree, input);
}

} // namespace Math
