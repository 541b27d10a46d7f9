#pragma once
// What every reader, parser and decoder of the suite hands back: either its
// value or one problem that says what is wrong and where. Nothing is printed
// here; the program that asked turns the problem into its message line.
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

// Why a file could not be read or written, for a caller that words its own
// message by it: the system refused (permission, a failed open or write),
// a folder stands at the name, or something else that is not a file does.
enum class FileTrouble { none, permission, folder, not_a_file };

struct Problem {
    std::string file;     // the file's name as the user gave it; "" when not known here
    std::string section;  // the part of the file ("header", "enemy layout", ...); "" for the whole file
    long offset = -1;     // byte offset in the file where it was found; -1 when not tied to one
    std::string what;     // what is wrong, e.g. "23 bytes, too short for its 3 enemies"
    FileTrouble trouble = FileTrouble::none;
};

// The one wording of a problem, used by every program:
// "map05.zvm": enemy layout at byte 356: 23 bytes, too short for its 3 enemies
std::string problem_line(const Problem& p);

// A problem about a whole file, or one part of it.
Problem file_problem(std::string file, std::string what, FileTrouble trouble = FileTrouble::none);
Problem section_problem(std::string section, long offset, std::string what);

template <typename T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Problem problem) : v_(std::move(problem)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const { return std::get<0>(v_); }
    T& value() { return std::get<0>(v_); }
    // Only when !ok().
    const Problem& problem() const { return std::get<1>(v_); }
    Problem& problem() { return std::get<1>(v_); }
    // The problem's message line, "" when ok().
    std::string message() const { return ok() ? std::string() : problem_line(problem()); }

private:
    std::variant<T, Problem> v_;
};

// For operations that either succeed with nothing to hand back or fail.
struct Done {};
using Status = Result<Done>;
inline Status done() { return Done{}; }
