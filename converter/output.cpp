#include "converter/output.h"

#include <cstdio>

#include "formats/bytes.h"

bool create_output(Console& con, OutputFile& out) {
    if (std::FILE* f = std::fopen(out.name.c_str(), "rb")) {
        out.existed = true;
        std::fclose(f);
    }
    std::FILE* f = std::fopen(out.name.c_str(), "ab");
    if (!f) {
        con.error("cannot create file \"%s\"", out.name.c_str());
        return false;
    }
    std::fclose(f);
    return true;
}

void finish_output(Console& con, const OutputFile& out, const Bytes& bytes, bool written) {
    if (written && !write_file_atomic(out.name, bytes)) {
        con.error("could not write all of \"%s\"", out.name.c_str());
        written = false;
    }
    if (!written && !out.existed) std::remove(out.name.c_str());
}

bool refuse_output_past_rom_end(Run& run, std::optional<uint32_t> past_end, const char* during,
                                const std::string& name) {
    if (!past_end) return false;
    run.con.error("the ROM (%u bytes) ends before offset 0x%X, read by the %s; \"%s\" is not written",
                  unsigned(run.rom.bytes.size()), *past_end, during, name.c_str());
    return true;
}

void report_read_past_end(Console& con, std::optional<uint32_t> past_end, const char* during) {
    if (past_end) con.error("the ROM ends before offset 0x%X, read %s", *past_end, during);
}

void report_cut_short(Console& con, uint32_t offset) {
    con.error("the data at 0x%X does not fit in 65535 bytes; its output is cut short", offset);
}
