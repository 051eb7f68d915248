// Val, IsNumeric and ToInt16 against slow, obvious models: a regular expression for the
// shape of a number, the C library for its value, and rounding spelt out by hand.
#include "runtime/Conversions.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

const std::regex NumberAtStart(R"(^[ \t]*([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?))");
const std::regex WholeNumber(R"([ \t]*[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*)");

double ModelVal(const std::string& text) {
    std::smatch match;
    if (!std::regex_search(text, match, NumberAtStart))
        return 0.0;
    const double value = std::strtod(match[1].str().c_str(), nullptr);
    // A number too large for a double reads as no number.
    return std::isfinite(value) ? value : 0.0;
}

bool ModelIsNumeric(const std::string& text) {
    return std::regex_match(text, WholeNumber);
}

std::optional<qint16> ModelToInt16(double value) {
    if (std::isnan(value) || std::isinf(value))
        return std::nullopt;
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below + 1;
    if (fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) == 0.0))
        rounded = below;
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "finding: %s for \"%s\"\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const double number = data.ConsumeFloatingPoint<double>();
    if (ToInt16(number) != ModelToInt16(number))
        Fail("ToInt16 differs from the model", std::to_string(number));

    // Latin-1 gives every byte one character, so the model sees the same text. The
    // regular expressions recurse per character, so the text stays short.
    const std::string text = data.ConsumeRandomLengthString(300);
    const QString qtext = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const double value = Val(qtext);
    if (value != ModelVal(text))
        Fail("Val differs from the model", text);
    if (IsNumeric(qtext) != ModelIsNumeric(text))
        Fail("IsNumeric differs from the model", text);
    if (ToInt16(value) != ModelToInt16(value))
        Fail("ToInt16 of Val differs from the model", text);
    return 0;
}
