/*
 * Simulates a car in fixed substeps and writes one record every 0.1 s, then wraps the records in
 * the header lines and channel lines of the log. Each scenario (the drag run or the lap session)
 * sets the driver inputs for every substep, calls step to integrate the car, and watches for
 * timing marks or line crossings before it hands the Car to LogWriter::record. The scenarios
 * borrow the Random owned by the LogWriter, so driver noise and channel noise come from one
 * sequence. The whole log is therefore fixed by the seed, and adding or reordering any draw
 * changes every byte that follows it.
 */
#include "sim/LogGenerator.h"
#include "core/base/TextFormat.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// ASCII file, group and record separators: FS starts the identification line, GS starts each
// channel line and RS starts each record.
constexpr char FS = 28, GS = 29, RS = 30;
constexpr double kSample = 0.1; // seconds between records
// Each integration step is kSample / kSubsteps = 0.01 s long.
constexpr int kSubsteps = 10; // integration steps per record
constexpr double kG = 9.81;
constexpr double kMass = 1200.0; // kg with driver
constexpr double kWheelRadius = 0.32;
constexpr double kFinalDrive = 3.9;
constexpr std::array<double, 5> kGearRatios = {3.2, 2.1, 1.5, 1.15, 0.92};
constexpr double kShiftRpm = 6900.0;
constexpr double kIdleRpm = 900.0;
constexpr double kFeet = 0.3048;

const std::array<LogChannelSpec, LogGenerator::kChannels> kChannelTable = {{
    {"RPM", 1, "rpm"},           {"Speed", 4, "km/h"},      {"Water Temp", 3, "C"},  {"Oil Temp", 3, "C"},
    {"Oil Press", 12, "bar"},    {"Fuel Press", 13, "bar"}, {"Throttle", 6, "%"},    {"Lambda", 10, "lambda"},
    {"Battery", 11, "V"},        {"Gear", 7, ""},           {"MAP", 2, "kPa"},       {"Boost", 48, "bar"},
    {"Ign Adv", 3, "deg"},       {"Inj Duty", 6, "%"},      {"Air Temp", 3, "C"},    {"EGT", 14, "C"},
    {"Whl FL", 4, "km/h"},       {"Whl FR", 5, "km/h"},     {"Whl RL", 24, "km/h"},  {"Whl RR", 25, "km/h"},
    {"Lat G", 21, "g"},          {"Long G", 22, "g"},       {"Steering", 29, "deg"}, {"Brake", 31, "bar"},
    {"Knock", 8, "count"},       {"Load", 9, "%"},          {"Fuel Used", 40, "L"},  {"Gbox Temp", 3, "C"},
    {"Fuel Flow", 58, "cc/min"}, {"Slip", 61, "0.1%"},      {"Time", 64, "s"},       {"Marker", 0, ""},
    {"Fuel Level", 3, "L"},
}};

// How each channel's raw value is written.
const std::array<const char*, LogGenerator::kChannels> kPatterns = {
    "0",   "0.0", "0.0", "0.0",  "0.0",  "0.0", "0", "0.00", "0.0", "0",    "0", "0.00", "0.0", "0", "0", "0",  "0.0",
    "0.0", "0.0", "0.0", "0.00", "0.00", "0",   "0", "0",    "0",   "0.00", "0", "0",    "0",   "0", "0", "0.0"};

// splitmix64: small, fast and the same everywhere (the standard distributions are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) { }
    double uniform() // [0, 1)
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        // The top 53 bits times 2^-53 give a double in [0, 1), and every value is exact.
        return double(z >> 11) * 0x1.0p-53;
    }
    // Three uniforms summed lie in [0, 3), so the result lies in [-amplitude, amplitude) and is
    // bunched around 0. Each call uses three draws from the sequence.
    double noise(double amplitude) { return (uniform() + uniform() + uniform() - 1.5) * amplitude / 1.5; }

private:
    std::uint64_t m_state;
};

// Move toward a target with a time constant, one step of dt.
double approach(double value, double target, double timeConstant, double dt)
{
    // Closes the gap by the exact exponential fraction, so the result does not depend on how
    // finely time is cut. For dt 0.01 and a time constant of 0.05, 1 - e^-0.2 ≈ 18 % of the gap is
    // closed.
    return value + (target - value) * (1.0 - std::exp(-dt / timeConstant));
}

double engineRpm(double speed, int gear)
{
    if (gear <= 0)
        return 0.0;
    // Wheel revolutions per second times 60, times gear and final drive. At 30 m/s in third: 30 /
    // 2.011 = 14.92 rev/s, 895 rpm at the wheel, and × 1.5 × 3.9 ≈ 5237 rpm.
    return speed / (2.0 * std::numbers::pi * kWheelRadius) * 60.0 * kGearRatios[size_t(gear - 1)] * kFinalDrive;
}

// The lowest gear that keeps the engine below the shift point: best acceleration, and the
// downshifts come by themselves under braking.
int gearFor(double speed)
{
    // At zero speed every gear gives 0 rpm, so first gear is chosen.
    for (int g = 1; g <= int(kGearRatios.size()); ++g)
        if (engineRpm(speed, g) <= kShiftRpm)
            return g;
    // Above the shift point even in fifth, fifth is kept and the rpm may exceed kShiftRpm.
    return int(kGearRatios.size());
}

// Peak power near 6500 rpm, in watts.
double enginePower(double rpm, double boost)
{
    const double x = std::clamp(rpm / 6500.0, 0.15, 1.1);
    // x(2 - x) peaks at x = 1, which gives 200 kW at 6500 rpm with full boost. The boost factor
    // runs from 0.6 at 0 bar to 1.0 at 1.3 bar. The 0.15 floor keeps some power at very low rpm.
    return (60000.0 + 140000.0 * x * (2.0 - x)) * (0.6 + 0.4 * boost / 1.3);
}

struct Car {
    double speed = 0; // m/s
    double distance = 0; // m since the log started
    double accel = 0; // m/s^2
    int gear = 0; // 0 neutral
    double rpm = kIdleRpm;
    double throttle = 0; // %
    double brake = 0; // 0..1 of full braking
    double boost = 0; // bar
    double latG = 0; // right positive
    double steering = 0; // deg at the wheel, right positive
    double slip = 0; // % of driven-wheel slip
    double waterTemp = 78, oilTemp = 80, gboxTemp = 55, airTemp = 27, egt = 420;
    double fuelUsed = 0; // L
    // Non-zero only during a launch. step clears it for good once the gearing alone reaches it or
    // the throttle is lifted.
    double launchRpm = 0; // held by the slipping clutch while the car pulls away
    // Caps the drive force at this many g of the car's weight.
    double tractionG = 1.0;
};

double injectorDuty(const Car& car)
{
    return std::clamp(car.throttle * std::max(car.rpm, kIdleRpm) / 7000.0 * (0.55 + car.boost * 0.35), 2.0, 92.0);
}

// One integration step; the driver has set throttle, brake and gear.
void step(Car& car, double dt, Random& rnd)
{
    // Zero below 2500 rpm. The target rises to throttle/100 × 1.3 bar at 5000 rpm and stays there
    // above it.
    const double boostTarget = car.throttle / 100.0 * std::clamp((car.rpm - 2500.0) / 2500.0, 0.0, 1.0) * 1.3;
    car.boost = approach(car.boost, boostTarget, 0.4, dt);

    double drive = 0;
    if (car.gear > 0 && car.throttle > 0) {
        const double power = enginePower(car.rpm, car.boost) * car.throttle / 100.0;
        // Force is power over speed. The speed is floored at 2 m/s so a car at rest gets a finite
        // force, and the traction cap then limits it.
        drive = std::min(power / std::max(car.speed, 2.0), car.tractionG * kMass * kG);
    }
    const bool moving = car.speed > 0.05;
    // Brakes and rolling resistance act only while moving. Together with the clamp at zero below,
    // this keeps a stopped car from being pushed backwards.
    const double braking = moving ? car.brake * 1.15 * kMass * kG : 0.0;
    const double aero = 0.5 * 1.2 * 0.68 * car.speed * car.speed;
    const double rolling = moving ? 160.0 : 0.0;
    car.accel = (drive - aero - rolling - braking) / kMass;
    car.speed = std::max(0.0, car.speed + car.accel * dt);
    car.distance += car.speed * dt;

    // Neutral (0) is kept; only a car already in gear has its gear picked again.
    if (car.gear > 0)
        car.gear = gearFor(car.speed);
    // In neutral the revs follow the throttle: 36 % gives 900 + 3420 = 4320 rpm, as while staged.
    double rpm = car.gear > 0 ? engineRpm(car.speed, car.gear) : kIdleRpm + car.throttle * 95.0;
    if (car.launchRpm > 0 && rpm < car.launchRpm && car.throttle > 0)
        rpm = car.launchRpm;
    else
        car.launchRpm = 0;
    car.rpm = std::max(kIdleRpm, approach(car.rpm, rpm, 0.05, dt));

    // Slip builds only when acceleration exceeds 0.95 g; otherwise it settles at 0.4 %.
    const double excess = car.accel - 0.95 * kG;
    car.slip = approach(car.slip, excess > 0 ? excess * 3.0 : 0.4, 0.1, dt);

    const double load = car.throttle * (0.6 + 0.3 * car.boost);
    car.waterTemp = approach(car.waterTemp, 84.0 + load * 0.09, 90.0, dt);
    car.oilTemp = approach(car.oilTemp, 92.0 + load * 0.14, 150.0, dt);
    car.gboxTemp = approach(car.gboxTemp, 68.0 + load * 0.25, 200.0, dt);
    car.airTemp = approach(car.airTemp, 27.0 + car.boost * 16.0, 8.0, dt);
    car.egt = approach(car.egt, 420.0 + car.throttle * 4.6 + car.rpm / 28.0, 2.5, dt);
    // Injector duty × 12 is the fuel flow in cc/min (the same value is logged as channel 28).
    // Dividing by 60000 turns cc/min into litres per second.
    car.fuelUsed += injectorDuty(car) * 12.0 / 60000.0 * dt;
    (void)rnd;
}

// Writes the records, keeping count, and the header around them at the end.
class LogWriter {
public:
    // The generator lives here so that the scenario and the records draw from the same sequence.
    explicit LogWriter(std::uint64_t seed) : rnd(seed) { }
    Random rnd;

    // The noise draws below happen in a fixed order for every record, and wheel() draws only while
    // the speed exceeds 0.5 km/h. Changing either shifts all later values.
    void record(const Car& car, double time, double marker)
    {
        const double kmh = car.speed * 3.6;
        const double load = car.throttle * (0.6 + 0.3 * car.boost);
        double lambda = 1.0;
        if (car.throttle > 80)
            lambda = 0.82;
        else if (car.throttle < 2 && car.rpm > 1500)
            lambda = 1.35; // fuel cut on the overrun
        const double across = car.latG * 0.02; // inner wheels slower in a corner
        const double slip = car.speed > 0.5 ? car.slip : 0.0;
        auto wheel = [&](double speed) { return speed > 0.5 ? speed + rnd.noise(0.2) : 0.0; };
        std::array<double, LogGenerator::kChannels> v{};
        v[0] = car.rpm + rnd.noise(8.0);
        v[1] = kmh;
        v[2] = car.waterTemp + rnd.noise(0.1);
        v[3] = car.oilTemp + rnd.noise(0.1);
        v[4] = std::min(1.0 + car.rpm / 1700.0, 5.6) + rnd.noise(0.05);
        v[5] = 3.0 + car.boost + rnd.noise(0.03);
        v[6] = car.throttle;
        v[7] = lambda + rnd.noise(0.01);
        v[8] = 13.9 + rnd.noise(0.05);
        v[9] = car.gear;
        v[10] = car.throttle < 5 ? 35.0 : std::min(35.0 + car.throttle * 0.65 + car.boost * 100.0, 250.0);
        v[11] = car.boost;
        v[12] = 12.0 + car.rpm / 450.0 - car.boost * 9.0;
        v[13] = injectorDuty(car);
        v[14] = car.airTemp;
        v[15] = car.egt + rnd.noise(4.0);
        v[16] = wheel(kmh * (1.0 + across));
        v[17] = wheel(kmh * (1.0 - across));
        v[18] = wheel(kmh * (1.0 + across) * (1.0 + slip / 100.0));
        v[19] = wheel(kmh * (1.0 - across) * (1.0 + slip / 100.0));
        v[20] = car.latG + rnd.noise(0.02);
        v[21] = car.accel / kG + rnd.noise(0.02);
        v[22] = car.steering;
        v[23] = car.brake * 85.0;
        // A knock count appears at random, only under more than 1.1 bar of boost.
        v[24] = car.boost > 1.1 && rnd.uniform() < 0.004 ? 1 : 0;
        v[25] = load;
        v[26] = car.fuelUsed;
        v[27] = car.gboxTemp;
        v[28] = injectorDuty(car) * 12.0;
        v[29] = slip * 10.0;
        v[30] = time;
        v[31] = marker;
        v[32] = std::max(0.0, 48.0 - car.fuelUsed);

        // Record layout: RS, the sample number counted from 0, TAB, then each channel field
        // followed by TAB, then CR LF.
        m_records += RS;
        m_records += ByteText::number(m_count);
        m_records += TAB;
        for (int k = 0; k < LogGenerator::kChannels; ++k) {
            m_records += formatNumber(v[size_t(k)], kPatterns[size_t(k)]);
            m_records += TAB;
        }
        m_records += CRLF;
        ++m_count;
    }

    qsizetype count() const { return m_count; }

    // The header is built at the end because it carries the sample count. The records already
    // collected are appended after it.
    ByteText finish(char logMode, const char* modeName) const
    {
        ByteText log;
        log += FS;
        log += "QL1";
        log += 'C'; // temperatures in Celsius
        log += 'b'; // pressures in bar
        // The log mode character sits right after the unit letters, as '1' for the drag strip or
        // '2' for laps.
        log += logMode;
        log += TAB;
        log += "Log 1";
        log += TAB;
        log += CRLF;
        log += "Quarvelin Dash  S/N 0412  Firmware 3.07";
        log += CRLF;
        log += ByteText("Mode") + TAB + modeName + TAB + CRLF;
        log += ByteText("Samples") + TAB + ByteText::number(m_count) + TAB + "10 per second" + TAB + CRLF;
        // Writes one channel line: GS, the label, then one field per channel in table order, each
        // followed by TAB.
        auto line = [&](const char* label, auto field) {
            log += GS;
            log += label;
            log += TAB;
            for (const LogChannelSpec& c : kChannelTable) {
                log += field(c);
                log += TAB;
            }
            log += CRLF;
        };
        line("Type", [](const LogChannelSpec& c) { return ByteText::number(c.type); });
        line("Name", [](const LogChannelSpec& c) { return ByteText(c.name); });
        line("Unit", [](const LogChannelSpec& c) { return ByteText(c.unit); });
        log += m_records;
        return log;
    }

private:
    ByteText m_records;
    qsizetype m_count = 0;
};

// The circuit: 3.2 km of straights and corners, the line at distance 0.
struct Segment {
    double length; // m
    double cornerKmh; // 0 for a straight
    int direction; // 1 right, -1 left
};
// The lengths sum to 3200 m, which equals kTrackLength. Position 2210 is the start of the 400 m
// straight after the 60 km/h corner.
constexpr std::array<Segment, 12> kTrack = {{{700, 0, 0},
                                             {120, 95, 1},
                                             {350, 0, 0},
                                             {80, 70, -1},
                                             {250, 0, 0},
                                             {150, 130, 1},
                                             {500, 0, 0},
                                             {60, 60, 1},
                                             {400, 0, 0},
                                             {140, 110, -1},
                                             {300, 0, 0},
                                             {150, 150, 1}}};
constexpr double kTrackLength = 3200.0;
constexpr double kBrakingDecel = 8.5; // m/s^2 the driver plans with
constexpr double kCorneringG = 1.35;

struct Driving {
    double limit; // m/s the driver may go here
    double radius; // m, 0 on a straight
    int direction;
};

// What the track allows at position s (0..length) with this lap's corner speeds.
Driving drivingAt(double s, const std::array<double, kTrack.size()>& cornerSpeed)
{
    double start = 0;
    size_t here = 0;
    for (; here < kTrack.size(); ++here) {
        if (s < start + kTrack[here].length)
            break;
        start += kTrack[here].length;
    }
    // A position at or past the end of the lap falls into the last segment.
    here = std::min(here, kTrack.size() - 1);
    // 1e9 stands for no speed limit on a straight.
    Driving d{1e9, 0, 0};
    if (kTrack[here].cornerKmh > 0) {
        const double vc = cornerSpeed[here];
        // The radius comes from v² / a with a = 1.35 g, and is used for the lateral g and the
        // steering.
        d = {vc, vc * vc / (kCorneringG * kG), kTrack[here].direction};
    }
    // Braking for the next two corners ahead, around the lap if need be.
    double ahead = start + kTrack[here].length - s;
    // Counts only the corners after the current segment, up to two, wrapping past the line. The
    // limit is the speed that still brakes down to vc over the distance ahead: 70 km/h (19.4 m/s)
    // with 100 m to go gives sqrt(378 + 1700) ≈ 45.6 m/s.
    for (size_t i = 1, found = 0; i < kTrack.size() && found < 2; ++i) {
        const size_t k = (here + i) % kTrack.size();
        if (kTrack[k].cornerKmh > 0) {
            const double vc = cornerSpeed[k];
            d.limit = std::min(d.limit, std::sqrt(vc * vc + 2.0 * kBrakingDecel * ahead));
            ++found;
        }
        ahead += kTrack[k].length;
    }
    return d;
}

// Full throttle more than 1 m/s below the limit. Above it by 0.3 m/s the brake grows with the
// excess: 5 m/s over gives 0.3 + 2.5, which is clamped to 1. A zero limit brakes gently to a stop.
void drive(Car& car, double limit)
{
    if (limit <= 0.0) { // stopping
        car.throttle = 0;
        car.brake = 0.3;
    } else if (car.speed > limit + 0.3) {
        car.throttle = 0;
        car.brake = std::clamp(0.3 + (car.speed - limit) * 0.5, 0.0, 1.0);
    } else if (car.speed < limit - 1.0) {
        car.throttle = 100;
        car.brake = 0;
    } else { // holding a speed
        car.throttle = 8.0 + car.speed * 0.5;
        car.brake = 0;
    }
}

ByteText lapSession(std::uint64_t seed, int laps, qsizetype maxRecords)
{
    LogWriter out(seed);
    Random& rnd = out.rnd;
    Car car;
    const double pitExit = 2210.0; // the start of the straight after the hairpin's exit road
    const double dt = kSample / kSubsteps;
    std::array<double, kTrack.size()> cornerSpeed{};
    // Each lap's corner speeds vary by up to ±2.5 % around the table.
    auto newLap = [&] {
        for (size_t i = 0; i < kTrack.size(); ++i)
            cornerSpeed[i] = kTrack[i].cornerKmh / 3.6 * (1.0 + rnd.noise(0.025));
    };
    newLap();

    int crossings = 0;
    double lapStart = 0; // time of the last crossing
    double stoppedAt = -1; // time the car stopped in the pit lane after the session
    double inLapFrom = -1; // distance at the crossing that began the in lap
    double t = 0;
    for (qsizetype n = 0; n < maxRecords; ++n) {
        for (int i = 0; i < kSubsteps; ++i, t += dt) {
            // Distance 0 is the pit exit, so the car starts 2210 m into the lap.
            const double position = pitExit + car.distance;
            const double s = std::fmod(position, kTrackLength);
            // For the first 8 s the car idles in neutral. After that it pulls away once in first
            // with the clutch holding 2500 rpm, which is not repeated after the stop.
            if (t < 8.0) { // in the pit, engine idling
                car.gear = 0;
                car.throttle = 0;
                car.brake = 0;
            } else if (car.gear == 0 && stoppedAt < 0) {
                car.gear = 1;
                car.launchRpm = 2500;
            }
            if (car.gear > 0 || stoppedAt >= 0) {
                const bool inLap = inLapFrom >= 0;
                Driving d = drivingAt(s, cornerSpeed);
                double limit = d.limit;
                // A pit lane limit of 60 km/h for the first 250 m.
                if (car.distance < 250.0)
                    limit = std::min(limit, 60.0 / 3.6); // pit lane speed limiter
                // On the in lap the speed is held to 90 km/h, and after 700 m the car is brought
                // to a stop.
                if (inLap) {
                    limit = std::min(limit, 90.0 / 3.6);
                    if (car.distance - inLapFrom > 700.0)
                        limit = 0.0;
                }
                drive(car, limit);
                // Once stopped, the car goes to neutral with no inputs. stoppedAt keeps the first
                // time this happens.
                if (inLap && car.speed < 0.1 && car.distance - inLapFrom > 700.0) {
                    if (stoppedAt < 0)
                        stoppedAt = t;
                    car.gear = 0;
                    car.brake = 0;
                    car.throttle = 0;
                }
                const double targetLat = d.radius > 0 ? d.direction * car.speed * car.speed / d.radius / kG : 0.0;
                car.latG = approach(car.latG, targetLat, 0.25, dt);
                // Both targets depend only on the segment's radius and direction; on straights
                // they ease back to 0.
                const double targetSteer = d.radius > 0 ? d.direction * 2.6 / d.radius * 57.3 * 14.0 : 0.0;
                car.steering = approach(car.steering, targetSteer, 0.25, dt);
            }
            const double before = pitExit + car.distance;
            step(car, dt, rnd);
            // A crossing is counted when position / kTrackLength passes an integer during this
            // step.
            if (std::floor((pitExit + car.distance) / kTrackLength) > std::floor(before / kTrackLength)) {
                ++crossings;
                lapStart = t;
                newLap();
                // The first crossing ends the out lap, so crossings > laps means every flying lap
                // is done and the in lap begins.
                if (crossings > laps && inLapFrom < 0)
                    inLapFrom = car.distance;
            }
        }
        // The time channel is in tenths of a second since the last crossing, rounded.
        out.record(car, std::floor((t - lapStart) * 10.0 + 0.5), crossings);
        // The session ends 4 s after the stop, or at maxRecords, whichever comes first.
        if (stoppedAt >= 0 && t - stoppedAt > 4.0)
            break;
    }
    return out.finish('2', "Lap Timing");
}

} // namespace

LogGenerator::LogGenerator(quint32 seed) : m_seed(seed) { }

const std::array<LogChannelSpec, LogGenerator::kChannels>& LogGenerator::channels() { return kChannelTable; }

ByteText LogGenerator::dragStripLog() const
{
    // Each log XORs the seed with its own constant, so the logs differ while staying seeded.
    LogWriter out(m_seed ^ 0xd7a9);
    Random& rnd = out.rnd;
    Car car;
    car.tractionG = 1.3; // slicks on a prepared strip
    constexpr std::array<double, 5> kMarks = {60 * kFeet, 330 * kFeet, 660 * kFeet, 1000 * kFeet, 1320 * kFeet};
    const double dt = kSample / kSubsteps;
    const double launch = 3.0;
    int marker = 0;
    double finish = -1; // elapsed time at 1320 ft
    double t = 0;
    // 190 records at 10 per second cover 19 s.
    for (int n = 0; n < 190; ++n) {
        for (int i = 0; i < kSubsteps; ++i, t += dt) {
            if (t < 1.0) { // idling in the staging lane
                car.throttle = 0;
            } else if (t < launch) { // staged, clutch in, holding the launch revs
                car.throttle = 36 + rnd.noise(2.0);
            } else if (marker == 0) {
                marker = 1;
                car.gear = 1;
                car.launchRpm = 4300;
                car.throttle = 100;
            } else if (finish < 0) {
                car.throttle = 100;
            } else {
                car.throttle = 0;
                car.brake = car.speed > 30 / 3.6 ? 0.6 : 0.2;
            }
            step(car, dt, rnd);
            // Marker 1..5 checks kMarks[marker - 1], so at most one mark is passed per substep.
            if (marker >= 1 && marker <= int(kMarks.size()) && car.distance >= kMarks[size_t(marker - 1)]) {
                ++marker;
                if (marker == 6)
                    finish = t + dt - launch;
            }
        }
        double elapsed = 0; // ms since the launch, held at the elapsed time at 1320 ft
        if (marker >= 1)
            elapsed = std::round((finish >= 0 ? finish : t - launch) * 1000.0);
        out.record(car, elapsed, marker);
    }
    return out.finish('1', "Drag Strip");
}

// Negative lap counts become 0, which gives the out lap and then the in lap. 200000 records cap
// the run.
ByteText LogGenerator::lapSessionLog(int laps) const { return lapSession(m_seed ^ 0x1a95, std::max(laps, 0), 200000); }

// No lap count this large is reached in an hour of driving, so the session never ends by itself
// and yields exactly kHourRecords records.
ByteText LogGenerator::hourLog() const { return lapSession(m_seed ^ 0x4e11, 1 << 20, kHourRecords); }

QList<ByteText> LogGenerator::pages(const ByteText& content, qsizetype pageSize)
{
    QList<ByteText> out;
    // Sizes below 1 become 1. Empty content gives an empty list, and the last page may be shorter.
    pageSize = std::max<qsizetype>(pageSize, 1);
    for (qsizetype p = 0; p < content.size(); p += pageSize)
        out.append(content.mid(p, pageSize));
    return out;
}
