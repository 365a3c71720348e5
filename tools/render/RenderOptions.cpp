/*
 * Turns command-line arguments into a RenderOptions by looking up each option in one table whose
 * rows carry a setter. ParseRenderOptions decides which argument is the value, hands it to the
 * row's setter, and builds the error text when the setter returns false. The setters share the
 * small strict parsers above them, which return an empty optional on bad input. Parsing stops at
 * the first error, so a caller must look at Error before using Options. RenderUsage prints from
 * the same table, which keeps the help in step with what is accepted.
 */
#include "RenderOptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>

#include "ColorValues.h"

namespace htmlpopup {

namespace {

using Apply = std::function<bool(RenderOptions&, const std::string&)>;

// One row of the table. Value does double duty: it is the placeholder shown in the help, and its
// being non-null makes the parser demand a value. Set receives an empty string for a switch, and
// returns false to reject what it was given.
struct OptionSpec {
    const char* Name;
    const char* Value;  // nullptr: a switch without a value
    const char* Help;
    Apply Set;
};

// Accepts a text only if all of it is one number. strtoll itself would skip leading blanks and
// take a plus sign, so these are turned away first; a minus sign is allowed.
std::optional<long long> ParseInteger(const std::string& text, int base = 10) {
    if (text.empty() || text[0] == ' ' || text[0] == '+' || text[0] == '\t') return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, base);
    // The end pointer must reach the last byte: "12px" stops after two characters and is refused.
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(const std::string& text) {
    const auto value = ParseInteger(text);
    // The range is tested before narrowing: 3000000000 fits a long long but not a 32-bit int, and
    // the cast would change its value.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// "a,b,c": exactly `count` integers.
std::optional<std::vector<int>> ParseInts(const std::string& text, size_t count) {
    std::vector<int> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last piece comma is npos, and the huge length that results makes substr take the
        // rest of the text. An empty piece, as in "1,,2" or after a trailing comma, fails in
        // ParseInt.
        const auto value = ParseInt(text.substr(start, comma - start));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is checked only after all pieces have parsed, so too few and too many numbers are
    // both refused here.
    if (values.size() != count) return std::nullopt;
    return values;
}

// A number above 0 and at most `largest`.
std::optional<double> ParseFactor(const std::string& text, double largest) {
    char* end = nullptr;
    const double factor = std::strtod(text.c_str(), &end);
    // The comparison is written in the positive and then negated so that NaN, which strtod can
    // return for "nan", fails it too. Infinity fails the upper bound.
    if (text.empty() || end != text.c_str() + text.size() || !(factor > 0 && factor <= largest))
        return std::nullopt;
    return factor;
}

// Makes a setter for one int member of Params. The member pointer is captured by value, so the
// setter stays valid after this call returns; the member is left alone when the text does not
// parse.
Apply IntTo(int RenderMarkupParams::*field) {
    return [field](RenderOptions& o, const std::string& v) {
        const auto value = ParseInt(v);
        if (value) o.Params.*field = *value;
        return value.has_value();
    };
}

Apply ColorTo(TColor RenderMarkupParams::*field) {
    return [field](RenderOptions& o, const std::string& v) {
        const auto color = ParseColorOption(v);
        if (color) o.Params.*field = *color;
        return color.has_value();
    };
}

// The value stored is fixed by the row, not the user, which lets a negative option clear a flag:
// --no-wrap stores false in WordWrap.
Apply Switch(bool RenderMarkupParams::*field, bool value) {
    return [field, value](RenderOptions& o, const std::string&) {
        o.Params.*field = value;
        return true;
    };
}

// The table is built on the first call and kept for the life of the program, so the pointers
// FindOption returns into it stay valid.
const std::vector<OptionSpec>& OptionTable() {
    static const std::vector<OptionSpec> table = {
        {"--rect", "L,T,R,B", "layout rectangle (default 0,0,300,200)",
         [](RenderOptions& o, const std::string& v) {
             const auto n = ParseInts(v, 4);
             if (n) o.Params.Rect = TRect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
             return n.has_value();
         }},
        {"--point", "X,Y", "the point to hit-test (default 0,0)",
         [](RenderOptions& o, const std::string& v) {
             const auto n = ParseInts(v, 2);
             if (n) o.Params.X = (*n)[0], o.Params.Y = (*n)[1];
             return n.has_value();
         }},
        {"--font", "NAME", "starting font name (default \"MS Sans Serif\")",
         [](RenderOptions& o, const std::string& v) {
             // The name is stored even when empty, but the false result then ends the parse with
             // an error.
             o.Font.Name = v;
             return !v.empty();
         }},
        {"--font-size", "PT", "starting font size in points (default 8)",
         [](RenderOptions& o, const std::string& v) {
             const auto n = ParseInt(v);
             if (n) o.Font.Size = *n;
             return n.has_value();
         }},
        {"--font-color", "C", "starting font colour (default 0)",
         [](RenderOptions& o, const std::string& v) {
             const auto c = ParseColorOption(v);
             if (c) o.Font.Color = *c;
             return c.has_value();
         }},
        {"--hit-test-only", nullptr, "lay out and hit-test, draw nothing",
         Switch(&RenderMarkupParams::HitTestOnly, true)},
        {"--measure-only", nullptr, "measure only, no positioned pass",
         Switch(&RenderMarkupParams::MeasureOnly, true)},
        {"--no-wrap", nullptr, "no word wrapping (end ellipsis)",
         Switch(&RenderMarkupParams::WordWrap, false)},
        {"--ignore-text-colors", nullptr, "ignore the markup's text colours",
         Switch(&RenderMarkupParams::IgnoreTextColors, true)},
        {"--blink-off", nullptr, "draw blinking text in its hidden phase",
         Switch(&RenderMarkupParams::BlinkOn, false)},
        {"--hover", nullptr, "hover mode: only the hovered anchor is underlined",
         Switch(&RenderMarkupParams::Hover, true)},
        {"--hover-anchor", "N", "number of the hovered anchor, from 1 (default -1)",
         IntTo(&RenderMarkupParams::HoverAnchor)},
        {"--focus-anchor", "N", "number of the focus anchor, from 0 (default -1)",
         IntTo(&RenderMarkupParams::FocusAnchor)},
        {"--shadow-offset", "N", "shadow offset in pixels (default 1)",
         IntTo(&RenderMarkupParams::ShadowOffset)},
        {"--anchor-color", "C", "anchor colour (default 0xFF0000, blue)",
         ColorTo(&RenderMarkupParams::AnchorColor)},
        {"--hover-back", "C", "hovered anchor's background (default clNone)",
         ColorTo(&RenderMarkupParams::HoverBackColor)},
        {"--hover-font", "C", "hovered anchor's font colour (default clNone)",
         ColorTo(&RenderMarkupParams::HoverFontColor)},
        {"--shadow-color", "C", "shadow colour (default 0x808080)",
         ColorTo(&RenderMarkupParams::ShadowColor)},
        {"--metrics", "fixed", "lay out with the fixed-metrics canvas",
         [](RenderOptions& o, const std::string& v) {
             o.FixedMetrics = v == "fixed";
             return o.FixedMetrics;
         }},
        {"--png", "FILE", "write what was drawn to a PNG image",
         [](RenderOptions& o, const std::string& v) {
             o.PngPath = v;
             return !v.empty();
         }},
        {"--size", "W,H", "image size (default: the rectangle's right and bottom + 8)",
         [](RenderOptions& o, const std::string& v) {
             const auto n = ParseInts(v, 2);
             // The test of n comes first because the other two dereference it.
             const bool good = n && (*n)[0] > 0 && (*n)[1] > 0;
             if (good) o.ImageSize = TSize{(*n)[0], (*n)[1]};
             return good;
         }},
        {"--background", "C", "image background and entry brush colour (default clWhite)",
         [](RenderOptions& o, const std::string& v) {
             const auto c = ParseColorOption(v);
             if (c) o.Background = *c;
             return c.has_value();
         }},
        {"--image-list", "FILE", "add the file's images to the image list (repeatable)",
         [](RenderOptions& o, const std::string& v) {
             o.ImageListFiles.push_back(v);
             return !v.empty();
         }},
        {"--picture", "NAME=FILE", "a named picture of the container (repeatable)",
         [](RenderOptions& o, const std::string& v) {
             // The first equals sign divides name from path, so "a=b=c" gives the name "a" and the
             // path "b=c". An empty path is refused.
             const size_t equals = v.find('=');
             if (equals == std::string::npos || equals + 1 == v.size()) return false;
             o.Pictures.push_back({v.substr(0, equals), v.substr(equals + 1)});
             return true;
         }},
        {"--ppi", "N", "the canvas's pixels per inch (default: the device's, 96 fixed)",
         [](RenderOptions& o, const std::string& v) {
             const auto n = ParseInt(v);
             // Zero has to be refused here because PixelsPerInch uses it to mean that no value was
             // given.
             const bool good = n && *n > 0 && *n <= 4800;
             if (good) o.PixelsPerInch = *n;
             return good;
         }},
        {"--scale-images", "F", "draw image-list images stretched by F",
         [](RenderOptions& o, const std::string& v) {
             const auto factor = ParseFactor(v, 64);
             // One option sets both members: giving a factor also turns the scaling on.
             if (factor) o.Params.ScaleImages = true, o.Params.ImageScale = *factor;
             return factor.has_value();
         }},
        {"--device-pixel-ratio", "R",
         "device pixels per layout pixel of the PNG (default 1; 1.25, 1.5, 2...)",
         [](RenderOptions& o, const std::string& v) {
             const auto ratio = ParseFactor(v, 8);
             if (ratio) o.DevicePixelRatio = *ratio;
             return ratio.has_value();
         }},
        {"--utf8", nullptr,
         "the text is UTF-8: numeric references, Unicode line breaks, reports as given",
         [](RenderOptions& o, const std::string&) {
             o.Params.Encoding = TextEncoding::Utf8;
             return true;
         }},
        {"--popup-images", nullptr,
         "find images as htmlpopup::Popup does: the --picture files by name, Qt resources "
         "(:/path), theme icons (icon:NAME); with --utf8",
         [](RenderOptions& o, const std::string&) { return o.PopupImages = true; }},
        {"--trace", nullptr, "print one JSON line per drawing operation",
         [](RenderOptions& o, const std::string&) { return o.Trace = true; }},
        {"--help", nullptr, "show this help",
         [](RenderOptions& o, const std::string&) { return o.Help = true; }},
    };
    return table;
}

const OptionSpec* FindOption(const std::string& name) {
    for (const OptionSpec& entry : OptionTable()) {
        if (name == entry.Name) return &entry;
    }
    return nullptr;
}

// Changes only A to Z and does not depend on the locale, so bytes above 0x7F pass through as they
// are.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::optional<TColor> ParseColorOption(const std::string& text) {
    const std::string lower = LowerAscii(text);
    if (lower == "clnone") return clNone;
    if (lower.rfind("cl", 0) == 0) {
        const TColor color = ColorByName(lower);
        // Zero is the number of clBlack, so as a result it is believed only for that name; for
        // another name it counts as an unknown colour.
        if (color == 0 && lower != "clblack") return std::nullopt;
        return color;
    }
    // The prefix is cut off before parsing, so "0xFF0000" is read as "ff0000" in base 16 and gives
    // 16711680. Without it the text is decimal.
    const bool hex = lower.rfind("0x", 0) == 0;
    const auto value = ParseInteger(hex ? lower.substr(2) : lower, hex ? 16 : 10);
    // Negative numbers are refused, but the full unsigned 32-bit range is allowed so that colours
    // with the top bit set, such as 0x80000005, can be given.
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL || (hex && lower.size() == 2)) {
        return std::nullopt;
    }
    return static_cast<TColor>(*value);
}

ParsedOptions ParseRenderOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    RenderOptions& options = parsed.Options;
    options.Params.Rect = TRect{0, 0, 300, 200};
    options.Font.Color = clBlack;
    bool haveInput = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // What does not start with two dashes is an input file, including a lone "-" and an empty
        // argument. A single dash followed by more is an unknown option, so a file named "-x" has
        // to be given as "./-x".
        if (argument.size() < 2 || argument.rfind("--", 0) != 0) {
            if (argument.size() > 1 && argument[0] == '-') {
                parsed.Error = "unknown option " + argument;
                return parsed;
            }
            // A flag is needed because an empty argument leaves InputPath looking as if no file
            // had been given.
            if (haveInput) {
                parsed.Error = "more than one input file: " + argument;
                return parsed;
            }
            options.InputPath = argument;
            haveInput = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // Only the first equals sign ends the name, so "--picture=logo=a.png" leaves "logo=a.png"
        // as the value for the setter to divide again.
        if (const size_t equals = argument.find('='); equals != std::string::npos) {
            inlineValue = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const OptionSpec* entry = FindOption(argument);
        if (entry == nullptr) {
            parsed.Error = "unknown option " + argument;
            return parsed;
        }
        std::string value;
        if (entry->Value != nullptr) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, so "--rect -5,0,10,10" works;
                // advancing i keeps the loop from reading it again as an option or file.
                value = arguments[++i];
            } else {
                parsed.Error = argument + " needs a value " + entry->Value;
                return parsed;
            }
        } else if (inlineValue) {
            parsed.Error = argument + " takes no value";
            return parsed;
        }
        // Setters run in command-line order: a repeated option overwrites the earlier value,
        // except for the two that append to a list.
        if (!entry->Set(options, value)) {
            parsed.Error = "bad value for " + argument + ": " + value;
            return parsed;
        }
    }
    return parsed;
}

std::string RenderUsage() {
    std::string usage =
        "Usage: htmlpopup-render [OPTIONS] [FILE]\n"
        "Renders a text in the popup's markup (Windows-1252 bytes; standard input when\n"
        "FILE is missing or \"-\") and prints the rendering's outputs as a JSON object.\n"
        "Colours (C) are TColor numbers (decimal or 0x hex) or names such as clRed.\n\n";
    for (const OptionSpec& entry : OptionTable()) {
        std::string left = std::string("  ") + entry.Name;
        if (entry.Value != nullptr) left += std::string(" ") + entry.Value;
        // Pads the left column to 28 characters: "  --trace" has 9 and gains 19 spaces. A longer
        // entry would be kept whole, with the one space added below still parting it from its
        // help.
        if (left.size() < 28) left.resize(28, ' ');
        usage += left + " " + entry.Help + "\n";
    }
    return usage;
}

}  // namespace htmlpopup
