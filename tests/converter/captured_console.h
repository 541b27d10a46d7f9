#pragma once
// A converter run for codec tests: the console writes into a temporary file
// the test reads back, and its pause reads from an empty input, so a pause
// prints its prompt and returns at once.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "converter/run.h"

struct CapturedRun {
    Run run;

    CapturedRun() {
        run.con.out = std::tmpfile();
        run.con.in = std::tmpfile();
    }
    ~CapturedRun() {
        std::fclose(run.con.out);
        std::fclose(run.con.in);
    }
    CapturedRun(const CapturedRun&) = delete;
    CapturedRun& operator=(const CapturedRun&) = delete;

    // Everything printed so far.
    std::string output() {
        std::fflush(run.con.out);
        std::string text;
        std::rewind(run.con.out);
        for (int c; (c = std::fgetc(run.con.out)) != EOF;) text.push_back(char(c));
        return text;
    }
    // Places bytes into the ROM image at an offset, growing it with zeros.
    void put_rom(uint32_t offset, const std::vector<uint8_t>& bytes) {
        if (run.rom.bytes.size() < offset + bytes.size()) run.rom.bytes.resize(offset + bytes.size(), 0);
        for (size_t i = 0; i < bytes.size(); ++i) run.rom.bytes[offset + i] = bytes[i];
    }
};

// Bytes from a string of 0 and 1 digits, most significant bit first; other
// characters only group the bits for the reader. The last byte is padded with 0.
inline std::vector<uint8_t> bits(const std::string& digits) {
    std::vector<uint8_t> out;
    int n = 0;
    for (char c : digits) {
        if (c != '0' && c != '1') continue;
        if (n % 8 == 0) out.push_back(0);
        if (c == '1') out.back() = uint8_t(out.back() | (0x80 >> (n % 8)));
        ++n;
    }
    return out;
}
