/*
 * Runs the sample ROM writer, then drives the converter's extraction functions over the image and
 * keeps their files and console output in memory for tests to compare. The constructor does all
 * the work in order: build, read back, list the present maps, then extract maps, themes and
 * resource data. The extractors write to relative names, so the process works inside the temporary
 * folder meanwhile. A failed build or read returns early with the containers empty, so
 * build_status has to be checked first.
 */
#pragma once
// The sample cartridge for tests: make-sample-rom writes it into a temporary
// folder, and the converter's own actions extract its maps, themes and
// resource file there. Built once per test program and shared by its tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "converter/level_report.h"
#include "formats/bytes.h"
#include "tests/converter/captured_console.h"
#include "tests/support/program_run.h"

struct SampleCartridge {
    TempDir dir;
    std::string rom_path;
    std::vector<uint8_t> rom;
    std::vector<uint8_t> present;                    // present map numbers, ascending
    std::map<uint8_t, std::string> extraction_output;  // console output of -map, by map
    std::map<uint8_t, int> extraction_errors;
    std::map<uint8_t, Bytes> map_files;
    std::map<uint8_t, Bytes> theme_files;            // by theme 1 to 10
    Bytes resource_file;
    std::string build_output;
    int build_status = -1;

    SampleCartridge() {
        rom_path = dir.file("sample.bin");
        ProgramResult built = run_program(std::string(ZT_BIN_DIR) + "/make-sample-rom", {rom_path}, dir.path);
        build_status = built.status;
        build_output = built.out;
        if (built.status != 0 || !read_file(rom_path.c_str(), rom)) return;

        char here[4096];
        std::string previous = getcwd(here, sizeof here) ? here : ".";
        if (chdir(dir.path.c_str()) != 0) return;
        {
            CapturedRun cr;
            cr.run.rom.bytes = rom;
            build_map_present_table(cr.run);
            for (int m = 0; m < map_count; ++m)
                if (map_exists(cr.run, uint8_t(m))) present.push_back(uint8_t(m));
        }
        for (uint8_t m : present) {
            // A fresh run for each map keeps its error count and console text apart from those of
            // the maps before it.
            CapturedRun cr;
            cr.run.rom.bytes = rom;
            build_map_present_table(cr.run);
            extract_map(cr.run, m, 0xFF);
            extraction_output[m] = cr.output();
            extraction_errors[m] = cr.run.con.errors;
            read_file(("map" + hex2(m) + ".zvm").c_str(), map_files[m]);
        }
        for (uint8_t t = 1; t <= 10; ++t) {
            CapturedRun cr;
            cr.run.rom.bytes = rom;
            extract_theme(cr.run, t);
            char name[16];
            // The theme number is in hexadecimal, so theme 10 is read from themea.zvt.
            std::snprintf(name, sizeof name, "theme%x.zvt", unsigned(t));
            read_file(name, theme_files[t]);
        }
        {
            CapturedRun cr;
            cr.run.rom.bytes = rom;
            extract_resource(cr.run);
            read_file("tessrin.dat", resource_file);
        }
        if (chdir(previous.c_str()) != 0) return;
    }

    static std::string hex2(uint8_t m) {
        char s[4];
        std::snprintf(s, sizeof s, "%02x", unsigned(m));
        return s;
    }

    // Big-endian: bytes 0x12 0x34 give 0x1234. An offset past the image makes at() throw instead
    // of reading stray memory.
    uint32_t word(uint32_t at) const { return uint32_t(rom.at(at) << 8 | rom.at(at + 1)); }
    uint32_t pointer(uint32_t at) const { return word(at) << 16 | word(at + 2); }

    // The one shared instance of a test program.
    static SampleCartridge& get() {
        static std::unique_ptr<SampleCartridge> instance(new SampleCartridge());
        return *instance;
    }
};
