#pragma once
// The fastest complete laps across a set of runs, for "best laps of the selection".
#include "core/library/LibraryRow.h"
#include <vector>

struct RankedLap {
    QString file;
    QDateTime when; // the run's
    int index = 0; // among the run's complete laps, from 0
    double seconds = 0;
};

// The n fastest complete laps of the runs, fastest first (ties: the earlier run, then lap).
std::vector<RankedLap> bestLaps(const std::vector<LibraryRow>& rows, int n);
