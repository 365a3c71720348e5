// htmlpopup-form: converts a stored form of components between its binary form
// (as form resources hold it) and its text form (as form files show it).
//
//   htmlpopup-form --to-text IN OUT
//   htmlpopup-form --to-binary [--resource-header] IN OUT
//
// The input's form is told by its start: the signature "TPF0", or the resource
// header that form files on disk put before it, marks the binary form; anything
// else is read as text (a UTF-8 text with its byte-order mark). Either way the
// whole input is read and checked before OUT is written. --resource-header writes
// the header before the binary form, naming the resource after the root object's
// class, as the platform's own form files have it. Every value keeps its kind and
// every string its characters: wide and UTF-8 strings stay so in the binary form
// and are written as character numbers in the text. Errors print one line and
// exit with 2.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StoredFormBinary.h"
#include "StoredFormResourceHeader.h"
#include "StoredFormText.h"

namespace {

constexpr int kFailure = 2;

// One line whatever the message holds.
std::string OneLine(std::string message) {
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return message;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "htmlpopup-form: %s\n", OneLine(message).c_str());
    return kFailure;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return static_cast<bool>(out);
}

htmlpopup::StoredObject ReadEitherForm(const std::vector<std::uint8_t>& bytes) {
    if (htmlpopup::LooksLikeBinaryForm(bytes.data(), bytes.size()))
        return htmlpopup::ReadBinaryForm(bytes);
    return htmlpopup::ReadTextForm(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: htmlpopup-form --to-text IN OUT | --to-binary [--resource-header] IN OUT";
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool resourceHeader = arguments.size() == 4 && arguments[0] == "--to-binary" &&
                                arguments[1] == "--resource-header";
    if (arguments.size() != (resourceHeader ? 4u : 3u)) return Fail(usage);
    const std::string mode = arguments[0];
    const std::string inPath = arguments[arguments.size() - 2];
    const std::string outPath = arguments.back();
    if (mode != "--to-text" && mode != "--to-binary") return Fail(usage);

    std::vector<std::uint8_t> input;
    if (!ReadFile(inPath, input)) return Fail("cannot read " + inPath);
    try {
        const htmlpopup::StoredObject root = ReadEitherForm(input);
        bool written = false;
        if (mode == "--to-text") {
            const std::string text = htmlpopup::WriteTextForm(root);
            written = WriteFile(outPath, text.data(), text.size());
        } else {
            std::vector<std::uint8_t> binary = htmlpopup::WriteBinaryForm(root);
            if (resourceHeader) binary = htmlpopup::WithResourceHeader(root.ClassName, binary);
            written = WriteFile(outPath, binary.data(), binary.size());
        }
        if (!written) return Fail("cannot write " + outPath);
    } catch (const std::exception& error) {
        return Fail(inPath + ": " + error.what());
    }
    return 0;
}
