#include "core/chart/FillStack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {
constexpr int IndexBits = 6; // MaxFillSpans = 1 << IndexBits
static_assert(MaxFillSpans == 1 << IndexBits);
} // namespace

void stackFills(quint32* column, int length, const FillSpan* spans, int count, quint32 alpha)
{
    Q_ASSERT(count <= MaxFillSpans);
    count = std::min(count, MaxFillSpans);
    // Each span toggles its bit where it starts and one past where it ends; sorted by pixel, the
    // bits set between two edges are the spans covering that run.
    std::array<quint32, 2 * MaxFillSpans> edges;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int from = std::max(spans[i].from, 0);
        const int to = std::min(spans[i].to, length - 1);
        if (from > to)
            continue;
        edges[size_t(n++)] = quint32(from) << IndexBits | quint32(i);
        edges[size_t(n++)] = quint32(to + 1) << IndexBits | quint32(i);
    }
    std::sort(edges.begin(), edges.begin() + n);

    const quint32 inverse = 255 - alpha;
    std::uint64_t covering = 0;
    for (int e = 0; e < n;) {
        const quint32 at = edges[size_t(e)] >> IndexBits;
        for (; e < n && edges[size_t(e)] >> IndexBits == at; ++e)
            covering ^= std::uint64_t(1) << (edges[size_t(e)] & (MaxFillSpans - 1));
        if (e == n || covering == 0)
            continue;
        quint32 colour = 0;
        for (std::uint64_t rest = covering; rest; rest &= rest - 1)
            colour = blendOver(colour, spans[std::countr_zero(rest)].colour, inverse);
        std::fill(column + at, column + (edges[size_t(e)] >> IndexBits), colour);
    }
}
