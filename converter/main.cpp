#include <string>
#include <vector>

#include "converter/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    static Run run;  // large; keep it off the stack
    int status = run_romsmith(args, run);
    std::fflush(stdout);
    return status;
}
