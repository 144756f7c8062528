#pragma once
// The translucent fills of many traces stacked in one pixel column. Blending every fill into every
// pixel it covers costs one blend per pixel per trace; the traces' spans change only at their
// ends, so each run of pixels that the same fills cover takes one blended colour, written once.
#include <QtGlobal>

struct FillSpan {
    int from; // first pixel, inclusive
    int to; // last pixel, inclusive (to < from: nothing)
    quint32 colour; // premultiplied ARGB, with the stack's alpha
};

// dst over by a premultiplied source whose alpha leaves inverse (0..255) of the destination.
inline quint32 blendOver(quint32 dst, quint32 src, quint32 inverse)
{
    quint32 rb = (dst & 0x00ff00ffu) * inverse;
    quint32 ag = ((dst >> 8) & 0x00ff00ffu) * inverse;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return src + (rb | ag);
}

// An opaque 0xRRGGBB colour premultiplied by alpha (0..255), as a span's colour.
inline quint32 premultiplied(quint32 rgb, quint32 alpha)
{
    auto part = [alpha](quint32 v) { return v * alpha / 255; };
    return alpha << 24 | part(rgb >> 16 & 0xff) << 16 | part(rgb >> 8 & 0xff) << 8 | part(rgb & 0xff);
}

// Lays spans[0], spans[1], ... in that order over a transparent column of `length` pixels, each
// with the given alpha: the pixels come out as blending the spans one after another would give
// them. Pixels no span covers are left as they are. At most MaxFillSpans spans; the parts of a
// span outside the column are left out.
constexpr int MaxFillSpans = 64;
void stackFills(quint32* column, int length, const FillSpan* spans, int count, quint32 alpha);
