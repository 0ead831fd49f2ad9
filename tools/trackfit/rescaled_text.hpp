#pragma once
// What trackfit accepts from linescale as the rescaled TXT file: the same
// text with only its numbers changed.
//
// A number here is an optional sign, digits and an optional fraction (a
// point and digits) that does not continue a word: the byte before its
// first digit is not a letter, a digit or '_' (nor a byte of a non-ASCII
// character), and a sign counts only when the byte before it is none of
// those and no point either ("a-5" holds the number 5, after the byte '-').
// The two texts must hold the same bytes outside their numbers, and the
// same count of numbers, pairwise in the same places; what a number became
// (its digits, its sign, its decimals) is linescale's.
#include <cstddef>
#include <optional>
#include <string_view>

namespace trackfit {

// Nothing when `rescaled` is `given` with only numbers changed; otherwise
// the first line (from 1) of `rescaled` where it is not.
std::optional<std::size_t> LineNotRescaledFrom(std::string_view given, std::string_view rescaled);

}  // namespace trackfit
