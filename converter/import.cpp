#include "converter/actions.h"

void import_maps(Run& run) { run.con.error("import is not available in this build"); }
