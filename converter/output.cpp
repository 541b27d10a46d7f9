#include "converter/output.h"

#include <cstdio>
#include <string>

#include "formats/bytes.h"

namespace {

// The error line for an output that cannot be written: the plain one when it
// is a matter of permissions (or a folder stands there), with the reason when
// something else stands at the name.
void report_uncreatable(ActionReport& report, const std::string& name, const Problem& p) {
    if (p.trouble == FileTrouble::permission || p.trouble == FileTrouble::folder)
        report.error("cannot create file \"%s\"", name.c_str());
    else
        report.error("cannot create file \"%s\": %s", name.c_str(), p.what.c_str());
}

}  // namespace

bool create_output(ActionReport& report, OutputFile& out) {
    Status ok = check_output(out.name);
    if (!ok) report_uncreatable(report, out.name, ok.problem());
    return ok.ok();
}

void finish_output(ActionReport& report, const OutputFile& out, const Bytes& bytes, bool written) {
    if (!written) return;
    std::string backup;
    if (out.keep_backup && output_exists(out.name)) {
        // The old file is kept only when it holds something else; one that
        // cannot be read cannot be compared and is replaced as before.
        Result<Bytes> old = read_whole_file(out.name, no_size_limit);
        if (old && old.value() != bytes) {
            backup = out.name + ".bak";
            if (Status kept = write_file_atomic(backup, old.value()); !kept) {
                report.error("%s; \"%s\" is not replaced", kept.message().c_str(), out.name.c_str());
                return;
            }
        }
    }
    if (Status s = write_file_atomic(out.name, bytes); !s) {
        // Something other than a file put at the name since the check is named.
        if (!is_permission_problem(s.problem()))
            report_uncreatable(report, out.name, s.problem());
        else
            report.error("could not write all of \"%s\"", out.name.c_str());
        return;
    }
    if (!backup.empty())
        report.print("the old %s differed from the map written now; it is kept as %s\n", out.name.c_str(), backup.c_str());
}

bool refuse_output_past_rom_end(ActionReport& report, size_t rom_size, std::optional<uint32_t> past_end,
                                const char* during, const std::string& name) {
    if (!past_end) return false;
    report.error("the ROM (%u bytes) ends before offset 0x%X, read by the %s; \"%s\" is not written",
                 unsigned(rom_size), *past_end, during, name.c_str());
    return true;
}

void report_read_past_end(ActionReport& report, std::optional<uint32_t> past_end, const char* during) {
    if (past_end) report.error("the ROM ends before offset 0x%X, read %s", *past_end, during);
}

void report_read_past_end(Console& con, std::optional<uint32_t> past_end, const char* during) {
    ActionReport report;
    report_read_past_end(report, past_end, during);
    present(con, report);
}

void report_cut_short(ActionReport& report, uint32_t offset) {
    report.error("the data at 0x%X does not fit in 65535 bytes; its output is cut short", offset);
}

void report_cut_short(Console& con, uint32_t offset) {
    ActionReport report;
    report_cut_short(report, offset);
    present(con, report);
}
