#pragma once
// Tests compare a result with "" in one assertion: take() moves an ok
// result's value into out and returns "", or returns the problem's line.
#include <string>
#include <utility>

#include "formats/result.h"

template <typename T>
std::string take(Result<T> r, T& out) {
    if (!r) return r.message();
    out = std::move(r.value());
    return "";
}
