#pragma once
// The programs' names as their own texts give them: on Windows the ".exe"
// the user types there, elsewhere the bare name the build installs.
#ifdef _WIN32
#define PROGRAM_SUFFIX ".exe"
#else
#define PROGRAM_SUFFIX ""
#endif
#define ROMSMITH_PROGRAM "romsmith" PROGRAM_SUFFIX
#define TESSRIN_PROGRAM "tessrin" PROGRAM_SUFFIX
