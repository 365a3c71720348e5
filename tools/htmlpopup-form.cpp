// htmlpopup-form: converts a stored form of components between its binary form
// (as form resources hold it) and its text form (as form files show it).
//
//   htmlpopup-form --to-text IN OUT
//   htmlpopup-form --to-binary [--resource-header] IN OUT
//
// The input's form is told by its start: the signature "TPF0", or the resource
// header that form files on disk put before it, marks the binary form; anything
// else is read as text (a UTF-8 text with its byte-order mark). Either way the
// whole input is read and checked before OUT is written, and the form goes from
// one form to the other without being held whole in memory, so the memory it
// takes is the input's and little more. --resource-header writes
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
#include <optional>
#include <string>
#include <vector>

#include "StoredFormConversion.h"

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

// The whole file; its bytes are not copied as they grow when its size is known.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::streamoff size = in.seekg(0, std::ios::end).tellg();
    if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
    in.clear();
    in.seekg(0);
    in.clear();  // a pipe cannot seek, and is read from where it is
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The output file, created at the first byte written: a form that fails leaves
// none.
class FileOutput final : public htmlpopup::StoredFormOutput {
public:
    explicit FileOutput(std::string path) : path_(std::move(path)) {}

    void Write(const char* data, std::size_t size) override {
        if (!file_) file_.emplace(path_, std::ios::binary | std::ios::trunc);
        file_->write(data, static_cast<std::streamsize>(size));
    }

    // True when every byte reached the file.
    bool Close() {
        if (!file_) file_.emplace(path_, std::ios::binary | std::ios::trunc);
        file_->close();
        return static_cast<bool>(*file_);
    }

private:
    std::string path_;
    std::optional<std::ofstream> file_;
};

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
    using htmlpopup::StoredFormTarget;
    const StoredFormTarget target = mode == "--to-text" ? StoredFormTarget::Text
                                    : resourceHeader    ? StoredFormTarget::BinaryWithResourceHeader
                                                        : StoredFormTarget::Binary;

    std::vector<std::uint8_t> input;
    if (!ReadFile(inPath, input)) return Fail("cannot read " + inPath);
    FileOutput output(outPath);
    try {
        htmlpopup::ConvertStoredForm(input.data(), input.size(), target, output);
    } catch (const std::exception& error) {
        return Fail(inPath + ": " + error.what());
    }
    if (!output.Close()) return Fail("cannot write " + outPath);
    return 0;
}
