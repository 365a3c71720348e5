// htmlpopup-form: converts a stored form of components between its binary form
// (as form resources hold it) and its text form (as form files show it).
//
//   htmlpopup-form --to-text IN OUT
//   htmlpopup-form --to-binary IN OUT
//
// The input's form is told by its start: the signature "TPF0" marks the binary
// form, anything else is read as text. Either way the whole input is read and
// checked before OUT is written. Errors print one line and exit with 2.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StoredFormBinary.h"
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
    if (htmlpopup::HasBinaryFormSignature(bytes.data(), bytes.size()))
        return htmlpopup::ReadBinaryForm(bytes);
    return htmlpopup::ReadTextForm(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: htmlpopup-form --to-text|--to-binary IN OUT";
    if (argc != 4) return Fail(usage);
    const std::string mode = argv[1];
    const std::string inPath = argv[2];
    const std::string outPath = argv[3];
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
            const std::vector<std::uint8_t> binary = htmlpopup::WriteBinaryForm(root);
            written = WriteFile(outPath, binary.data(), binary.size());
        }
        if (!written) return Fail("cannot write " + outPath);
    } catch (const std::exception& error) {
        return Fail(inPath + ": " + error.what());
    }
    return 0;
}
