#pragma once
// Every dashctl command once: its words, synopsis, one-line help and handler. The overview
// (dashctl --help), a group's usage (dashctl config --help) and the dispatch are all made from
// it, so a command added here is listed and reachable everywhere at once.
#include "core/base/ByteText.h"
#include <QStringList>
#include <functional>
#include <vector>

namespace CommandTable {

struct Command {
    QStringList path; // the words that name it: {"upload"}, {"config", "burn"}
    const char* synopsis; // what follows the words; '\n' starts a continuation line
    const char* help; // the overview's line about it; '\n' wraps it
    std::function<int(const QStringList&)> handler; // given the arguments after the words
    bool drawsCharts = false; // needs a GUI application (offscreen) to draw
};

struct Section {
    const char* heading;
    std::vector<Command> commands;
};

const std::vector<Section>& sections();

// dashctl --help.
ByteText overview();
// dashctl GROUP --help: the synopsis of each command of the group; empty for no such group.
ByteText groupUsage(const QString& group);
// The command the arguments (after "dashctl") name, or null.
const Command* find(const QStringList& args);

// Runs the command the arguments name, after --help and usage errors at either level; the
// exit status.
int run(const QStringList& args);

} // namespace CommandTable
