// A stand-in emulator for the Windows tests: writes how many arguments it
// was given and each of them, one a line, into args.txt beside itself, and a
// copy of the file its first argument names into played.bin.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string here = argv[0];
    const size_t cut = here.find_last_of("\\/");
    here = cut == std::string::npos ? "" : here.substr(0, cut + 1);
    if (argc > 1) {
        std::FILE* in = std::fopen(argv[1], "rb");
        std::FILE* copy = std::fopen((here + "played.bin").c_str(), "wb");
        if (in && copy)
            for (int c; (c = std::fgetc(in)) != EOF;) std::fputc(c, copy);
        if (in) std::fclose(in);
        if (copy) std::fclose(copy);
    }
    // Written last, so that the test knows the copy is complete.
    std::FILE* f = std::fopen((here + "args.txt.new").c_str(), "wb");
    if (!f) return 1;
    std::fprintf(f, "%d\n", argc - 1);
    for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    std::rename((here + "args.txt.new").c_str(), (here + "args.txt").c_str());
    return 0;
}
