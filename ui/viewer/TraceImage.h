#pragma once
// Draws the fills (and, when the window holds more samples than pixel columns, the lines) of all
// traces into one image painted once. QCustomPlot's own fill is one polygon through a trace that
// zig-zags in every column, which Qt fills very slowly on noisy logs; here each trace costs one
// span per column.
#include "core/chart/ChartData.h"
#include "core/chart/ColumnExtents.h"
#include "ui/viewer/TraceStyle.h"

#include <QImage>
#include <qcustomplot.h>
#include <vector>

class TraceImage : public QCPLayerable {
    Q_OBJECT
public:
    using Styles = std::vector<TraceStyle>; // one per channel of the data, math channels too

    TraceImage(QCustomPlot* plot, const QString& layer, QCPAxisRect* rect, const ChartData& data, const Styles& styles);

    void setAxes(QCPAxis* keyAxis, QCPAxis* valueAxis);
    // The samples drawn (the chart's own, or their own-scale places).
    void setData(const ChartData& data)
    {
        m_data = &data;
        invalidate();
    }
    // A reference run laid over the traces (nullptr: none): its sample i at key i + shift, its
    // lines in the traces' colours, lighter and dashed, under the traces' own lines.
    void setReference(const ChartData* reference, double shift)
    {
        m_reference = reference;
        m_referenceShift = shift;
        invalidate();
    }
    // Where each trace's fill ends on the value axis (0 unless set: the fill reaches to zero).
    void setFillBases(const std::vector<double>& bases)
    {
        m_fillBases = bases;
        invalidate();
    }
    // Any change of samples or styles: the next draw computes the image again.
    void invalidate() { ++m_version; }

    // True when the key axis shows more samples than it has pixel columns: the lines then come
    // from the image and the plot's own graphs stay hidden.
    // shift: where sample 0 lies on the key axis.
    static bool linesFromImage(const QCPAxis* keyAxis, int pointCount, double shift = 0);

    static constexpr int FillAlpha = 110;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

private:
    struct Signature {
        QRect rect;
        double keyLower = 0, keyUpper = 0, valueLower = 0, valueUpper = 0;
        bool keyHorizontal = true;
        bool keyReversed = false, valueReversed = false;
        quint64 version = 0;
        bool operator==(const Signature&) const = default;
    };
    Signature signature() const;
    void render(const Signature& sig);

    QCPAxisRect* m_rect;
    QCPAxis* m_keyAxis = nullptr;
    QCPAxis* m_valueAxis = nullptr;
    const ChartData* m_data;
    const ChartData* m_reference = nullptr;
    double m_referenceShift = 0;
    std::vector<ColumnExtent> m_referenceExtents;
    const Styles& m_styles;
    std::vector<double> m_fillBases;
    quint64 m_version = 1;
    Signature m_drawn;
    QImage m_image;
    std::vector<quint32> m_buffer; // key-major: one run of value pixels per key column
    std::vector<std::vector<ColumnExtent>> m_extents; // per trace, per key column
};
