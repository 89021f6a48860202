#include "TableRun.h"

// Until the windowless Go! run exists the table cannot be computed.
int RunTable(const std::string&, const std::string&, std::FILE*, std::FILE* Errors) {
    std::fputs("--table is not available in this build.\n", Errors);
    return 1;
}
