/*
 * Turns the program's arguments into a CommandLine by looking each option up in one table,
 * kOptions, from which the usage text is built too. The parse loop finds a value when the row
 * names one, then calls the row's function, which writes into the line or says why it refuses. The
 * first fault returns a fresh line that holds the error alone, dropping whatever earlier options
 * had set. Rules between options are checked after the loop, so their order on the command line
 * doesn't matter to them.
 */
#include "port/commandline/bCommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/app/PortMessage.h"

#ifndef ZORBALT_VERSION
#error "ZORBALT_VERSION comes from the build"
#endif

namespace {

// An option's effect: false, with why set, when its value is not one it takes.
using ApplyOption = bool (*)(CommandLine& line, std::string_view value, std::string& why);

struct Option {
    const char* name;       // with its dashes
    const char* valueName;  // null: takes no value
    const char* help;
    // Gets an empty value when valueName is null. On false, why becomes the end of the fault
    // message.
    ApplyOption apply;
};

// The whole value must be digits: "3x" parses as 3 but stops at the x, short of end, and is
// refused. A number too large for int32_t sets fault instead of wrapping, and line is left
// untouched unless every test passes.
bool ParseScale(CommandLine& line, std::string_view value, std::string& why) {
    int32_t scale = 0;
    const char* end = value.data() + value.size();
    auto [stop, fault] = std::from_chars(value.data(), end, scale);
    if (value.empty() || fault != std::errc() || stop != end || scale < PortChoices::kMinScale ||
        scale > PortChoices::kMaxScale) {
        // The limits are spelled out here and in the table's help, so a change to kMinScale or
        // kMaxScale has to reach both texts.
        why = "a whole number from 1 to 8";
        return false;
    }
    line.choices.scale = scale;
    return true;
}

bool ChooseFullScreen(CommandLine& line, std::string_view, std::string&) {
    line.choices.fullScreen = true;
    return true;
}

// Writes the same field as ChooseFullScreen, so the later of the two options wins.
bool ChooseWindow(CommandLine& line, std::string_view, std::string&) {
    line.choices.fullScreen = false;
    return true;
}

bool ChooseMute(CommandLine& line, std::string_view, std::string&) {
    line.choices.mute = true;
    return true;
}

bool ChooseReplay(CommandLine& line, CReplaySession::Mode mode, std::string_view file, std::string& why) {
    // "--record --mute" is a forgotten file name, not a file named --mute.
    if (file.empty() || file.front() == '-') {
        why = file.empty() ? "a replay file" : "a replay file, not an option";
        return false;
    }
    line.replay.mode = mode;
    line.replay.path = std::string(file);
    // Counted here and judged in parseCommandLine once all arguments are read; the same option
    // given twice counts as two.
    ++line.replayOptions;
    return true;
}

bool ChooseRecord(CommandLine& line, std::string_view file, std::string& why) {
    return ChooseReplay(line, CReplaySession::Mode::kRecord, file, why);
}

bool ChoosePlay(CommandLine& line, std::string_view file, std::string& why) {
    return ChooseReplay(line, CReplaySession::Mode::kPlay, file, why);
}

bool ChooseTimedemo(CommandLine& line, std::string_view file, std::string& why) {
    return ChooseReplay(line, CReplaySession::Mode::kTimedemo, file, why);
}

bool ChooseNoPresent(CommandLine& line, std::string_view, std::string&) {
    line.replay.present = false;
    return true;
}

bool AskHelp(CommandLine& line, std::string_view, std::string&) {
    line.action = CommandLine::Action::kHelp;
    return true;
}

bool AskVersion(CommandLine& line, std::string_view, std::string&) {
    // Help wins in either order: AskHelp overwrites the action, while this leaves a help request
    // standing.
    if (line.action != CommandLine::Action::kHelp) line.action = CommandLine::Action::kVersion;
    return true;
}

const Option kOptions[] = {
    {"--fullscreen", nullptr, "start in full screen", ChooseFullScreen},
    {"--window", nullptr, "start in a window", ChooseWindow},
    {"--scale", "N", "show the game N times its size, 1 to 8 (default: the largest that fits)",
     ParseScale},
    {"--mute", nullptr, "play with the speakers silent", ChooseMute},
    {"--record", "FILE", "record the game into the replay FILE", ChooseRecord},
    {"--play", "FILE", "play the replay FILE back", ChoosePlay},
    {"--timedemo", "FILE", "play the replay FILE as fast as it goes, then print the timing", ChooseTimedemo},
    {"--no-present", nullptr, "with --timedemo: leave the frames off the screen", ChooseNoPresent},
    {"--help", nullptr, "show this help and exit", AskHelp},
    {"--version", nullptr, "show the release and exit", AskVersion},
};

// Names match whole, dashes included, so a shortened "--full" finds nothing.
const Option* FindOption(std::string_view name) {
    for (const Option& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// The name the program was started by, as the usage shows it.
std::string StartedAs(const char* argv0) {
    if (argv0 == nullptr) return "zorbalt";
    const char* slash = std::strrchr(argv0, '/');
    // "/usr/bin/zorbalt" gives "zorbalt"; an empty argv0 or one ending in a slash leaves no name
    // and falls back below.
    const std::string name = slash != nullptr ? slash + 1 : argv0;
    return name.empty() ? "zorbalt" : name;
}

// Exits with status 2, where the game always exits 0, so a script sees the fault.
CommandLine Fault(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::kError;
    line.error = std::move(error);
    return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    using zorbalt::platform::Printable;
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        // "--" ends the options; the game takes no other arguments.
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        // "--scale=3" and "--scale 3" are the same.
        const std::size_t equals = arg.find('=');
        // Without an equals sign, equals is npos and substr keeps the whole argument.
        const std::string_view name = arg.substr(0, equals);
        const Option* option = !optionsEnded && arg.rfind("--", 0) == 0 ? FindOption(name) : nullptr;
        if (option == nullptr) {
            // After "--" even "--mute" is an unexpected argument; before it, a leading dash makes
            // the argument an unknown option.
            return Fault(!optionsEnded && arg.rfind("-", 0) == 0 ? "unknown option '" + Printable(arg) + "'"
                                                                 : "unexpected argument '" + Printable(arg) + "'");
        }
        std::string_view value;
        if (option->valueName == nullptr) {
            // Even "--mute=" is refused, though nothing follows the sign.
            if (equals != std::string_view::npos)
                return Fault(std::string(option->name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            // Only the first equals sign splits, so "--record=a=b" names the file "a=b".
            // "--scale=" passes an empty value on for the option's function to refuse.
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && argv[i + 1] != nullptr) {
            // The next argument is taken whatever it looks like, "--" included, and the step of i
            // keeps the loop from reading it again as an option.
            value = argv[++i];
        } else {
            return Fault(std::string(option->name) + " needs a value " + option->valueName);
        }
        std::string why;
        if (!option->apply(line, value, why)) {
            return Fault("bad value '" + Printable(value) + "' for " + option->name + ": " + why);
        }
    }
    // Tested first, so the mode looked at below comes from one option at most.
    if (line.replayOptions > 1) return Fault("--record, --play and --timedemo go one at a time");
    if (!line.replay.present && line.replay.mode != CReplaySession::Mode::kTimedemo) {
        return Fault("--no-present goes with --timedemo");
    }
    return line;
}

std::string commandLineUsage(const char* argv0) {
    std::string usage = "usage: " + zorbalt::platform::Printable(StartedAs(argv0)) +
                        " [option]...\n\nOptions:\n";
    for (const Option& option : kOptions) {
        std::string left = std::string("  ") + option.name;
        if (option.valueName != nullptr) left += std::string(" ") + option.valueName;
        // Pads the help into one column: "  --timedemo FILE" is 17 characters and gets two spaces,
        // making 19, and shorter rows are filled to the same width.
        left.resize(std::max<std::size_t>(left.size() + 2, 19), ' ');
        usage += left + option.help + "\n";
    }
    // Not in the table, since the loop handles it itself; its spaces are set by hand to match the
    // 19 columns above.
    usage += "  --               end the options\n";
    return usage;
}

std::string commandLineVersion() {
#if ZORBALT_LEGACY
    return std::string("Zorbalt ") + ZORBALT_VERSION + ", legacy build (zorbalt.x86)\n";
#else
    return std::string("Zorbalt ") + ZORBALT_VERSION + "\n";
#endif
}
