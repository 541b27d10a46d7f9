#include "converter/actions.h"

void extract_map(Run& run, uint8_t map, uint8_t) {
    run.con.error("map extraction of map %02X is not available in this build", map);
}
