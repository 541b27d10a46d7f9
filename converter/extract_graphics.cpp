#include "converter/actions.h"

void extract_theme(Run& run, uint8_t theme) {
    run.con.error("theme extraction of theme %X is not available in this build", theme);
}

void extract_resource(Run& run) { run.con.error("resource extraction is not available in this build"); }
