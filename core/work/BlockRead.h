#pragma once
// The eight block reads of a configuration or map read and their verdict on the status line,
// shared by the configuration programmer and the firmware updater.
#include "core/link/ProgrammingLink.h"
#include "core/work/ProgPanes.h"
#include <functional>

// what: "Config" or "MAP", as the status line names the read. read(n) reads block n (1..8).
// A block lost to a time-out or a closed port names that block; bad checksums name the blocks.
void readEightBlocks(ProgPanes& panes, const char* what, const std::function<BlockResult(int n)>& read);
