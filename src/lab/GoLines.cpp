/*
 * Wraps GoRun's callback so that each interval's state reaches OnInterval with its list lines
 * already formatted.
 */
#include "GoLines.h"

#include "GoRun.h"

void RunGoLines(const std::string& EpsText, const std::string& HMinText, PassWatch& Watch,
                const LinesSink& OnInterval) {
    GoRun(EpsText, HMinText, Watch, [&OnInterval](int N, const SystemState& State) {
        OnInterval(N, LinesOfInterval(N, State), State);
    });
}
