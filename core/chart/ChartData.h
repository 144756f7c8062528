#pragma once
// The strip chart's numbers without any drawing: the 33 logged channels (and any math channels
// after them) of samples on one sample axis, the cursor and the visible window, and the figures
// the viewer reads (value at the cursor, visible and whole-log maximum, minimum and average).
#include <memory>
#include <vector>

class ChartData {
public:
    static constexpr int Channels = 33; // logged channels; math channels follow them

    ChartData() : m_samples(Channels) { }

    struct Figures {
        double max = 0;
        double min = 0;
        double avg = 0;
    };

    // Empties every channel and sets the log length to 0; cursor and window keep their numbers
    // (and the number of channels).
    void clear();
    // The logged channels and the math channels after them (never fewer than Channels).
    int channelCount() const { return int(m_samples.size()); }
    // Math channels after the logged ones; channels beyond the count are dropped, new ones empty.
    void setMathChannels(int count);
    // Samples per channel: the longest channel (they are equal once every record is complete).
    int pointCount() const { return m_pointCount; }
    // Cuts every channel to at most n samples (0 empties them).
    void setPointCount(int n);
    int logLength() const { return m_logLength; }
    void setLogLength(int n) { m_logLength = n; }

    void addPoint(int channel, double value);
    // Replaces a whole channel at once (bulk loading).
    void setChannel(int channel, std::vector<double> values);
    // Shares a column that another holder keeps (a decoded log's) instead of copying it; it is
    // copied only if this chart changes it (addPoint, setPointCount).
    using Column = std::shared_ptr<const std::vector<double>>;
    void shareChannel(int channel, Column values);
    const std::vector<double>& channel(int channel) const;

    // The trace's value at a fractional sample position: straight line between the two samples
    // around it, the end samples beyond the ends; 0 for an empty channel or a bad channel number.
    double valueAt(int channel, double position) const;

    // Figures over the samples whose positions lie in from..to (fractional, clipped to the log).
    // A window that holds no whole sample reads the trace at its two (clipped) ends instead.
    Figures figures(int channel, double from, double to) const;
    // Figures over every sample of the channel.
    Figures logFigures(int channel) const;
    // The same over a column of samples that no chart holds.
    static double valueIn(const std::vector<double>& samples, double position);
    static Figures columnFigures(const std::vector<double>& samples, double from, double to);
    static Figures columnFigures(const std::vector<double>& samples);

    // Cursor and visible window, in samples (fractional; read back exactly as written).
    double cursor = 0;
    double cursorY = 62.5;
    double viewLeft = 0;
    double viewRight = 0;
    Figures visibleFigures(int channel) const { return figures(channel, viewLeft, viewRight); }
    double valueAtCursor(int channel) const { return valueAt(channel, cursor); }

private:
    bool validChannel(int channel) const { return channel >= 0 && channel < channelCount(); }
    void recount();

    // Changing a channel: its own copy, made first when the column is shared.
    std::vector<double>& ownChannel(int channel);

    std::vector<Column> m_samples;
    int m_pointCount = 0;
    int m_logLength = 0;
};
