// Writes driveby.wav: a car passing at speed, synthesised (engine harmonics with a Doppler drop
// in pitch and a swell in loudness as it passes). Run by the build; nothing is downloaded.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// Writes the low byte first whatever the host's byte order, as WAV requires.
void put16(std::FILE* f, std::uint16_t v) { std::fputc(v & 0xff, f), std::fputc(v >> 8, f); }
void put32(std::FILE* f, std::uint32_t v) { put16(f, std::uint16_t(v & 0xffff)), put16(f, std::uint16_t(v >> 16)); }
} // namespace

// Exits with 2 for bad usage, and with 1 when the file cannot be opened or closed.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_driveby OUT.wav\n");
        return 2;
    }
    const int rate = 22050;
    const double seconds = 1.6, passAt = 0.75;
    // 22050 × 1.6 gives 35280 samples.
    const int n = int(rate * seconds);
    std::vector<std::int16_t> samples(size_t(n), 0);
    double phase = 0;
    std::uint32_t noise = 12345;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // At t=0 tanh(3.75)≈0.999 gives about 134 Hz; at the pass it is 110 Hz, and at the end it
        // falls to about 86 Hz.
        const double freq = 110.0 * (1.0 + 0.22 * std::tanh((passAt - t) * 5.0)); // Doppler: high, then low
        phase += 2 * M_PI * freq / rate;
        double v = 0;
        for (int k = 1; k <= 7; ++k)
            v += std::sin(phase * k + k * 0.7) / k;
        // This is a 32-bit linear congruential step that wraps modulo 2^32; the fixed seed makes
        // every build write the same file.
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits are scaled into [0,1), so the noise lies in [-0.125, 0.125).
        v += 0.25 * (double(noise >> 8) / double(1u << 24) - 0.5);
        // The swell is 1 at the pass and falls to 0.5 at 0.3125 s either side.
        const double near = 1.0 / (1.0 + std::pow((t - passAt) * 3.2, 2));
        // Ramps in over the first 50 ms and out over the last 80 ms, so there are no clicks at the
        // ends.
        const double fade = std::min(1.0, std::min(t / 0.05, (seconds - t) / 0.08));
        // The harmonics peak at 1+1/2+…+1/7≈2.59; adding the noise gives about 2.72 × 9000 ≈
        // 24500, which stays inside int16.
        samples[size_t(i)] = std::int16_t(std::lround(9000.0 * v * near * fade));
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    const std::uint32_t bytes = std::uint32_t(n * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts everything after these 8 bytes: 36 header bytes plus the data.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    // Format 1 is PCM, with one channel.
    put16(f, 1);
    put16(f, 1);
    put32(f, rate);
    // Byte rate and block align are for 16-bit mono, so 2 bytes per sample.
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    for (std::int16_t s : samples)
        put16(f, std::uint16_t(s));
    return std::fclose(f) == 0 ? 0 : 1;
}
