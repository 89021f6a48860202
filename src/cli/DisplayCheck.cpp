#include "DisplayCheck.h"

#include <cstdlib>
#include "CommandLine.h"
#include "ProgramMessages.h"

namespace {

bool IsSet(const char* Value) {
    return Value && *Value;
}

// The toolkit's own reading: "-platform NAME" or "--platform NAME", the last one winning, over
// the variable.
std::string ChosenPlatform(const DisplaySetting& Setting) {
    std::string Platform = IsSet(Setting.PlatformVariable) ? Setting.PlatformVariable : "";
    const auto& A = Setting.Arguments;
    for (std::size_t I = 1; I + 1 < A.size(); ++I)
        if (A[I] == "-platform" || A[I] == "--platform") Platform = A[++I];
    return Platform;
}

// "xcb", "xcb:arguments", or nothing (the toolkit's default on this system).
bool IsX11(const std::string& Platform) {
    const std::string Name = Platform.substr(0, Platform.find(':'));
    return Name.empty() || Name == "xcb";
}

}  // namespace

bool NoDisplayForTheWindows(const DisplaySetting& Setting) {
    if (IsSet(Setting.Display) || IsSet(Setting.WaylandDisplay)) return false;
    const std::string Platforms = ChosenPlatform(Setting);
    // Each platform of a list is tried in turn.
    for (std::size_t Start = 0;;) {
        const std::size_t End = Platforms.find(';', Start);
        if (!IsX11(Platforms.substr(Start, End - Start))) return false;
        if (End == std::string::npos) return true;
        Start = End + 1;
    }
}

int CheckDisplayForTheWindows(int Argc, char** Argv) {
    const DisplaySetting Setting{std::vector<std::string>(Argv, Argv + Argc),
                                 std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                 std::getenv("WAYLAND_DISPLAY")};
    if (!NoDisplayForTheWindows(Setting)) return 0;
    PrintMessage(stderr,
                 "Cannot open the windows: no display is set (DISPLAY or WAYLAND_DISPLAY); "
                 "--table, --portrait, --system and --eval need none.");
    return ExitFailure;
}
