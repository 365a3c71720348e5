// htmlpopup-form run as a program: the demo's design through both forms and the
// resource header, a binary form with Unicode strings kept byte for byte, and its
// refusals, each naming its cause.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

const QString kFormTool = QStringLiteral(HTMLPOPUP_FORM_TOOL);
const QString kDemoDesign = QStringLiteral(HTMLPOPUP_SOURCE_DIR "/demo/Unit1.dfm");

// ExitCode stays -1 when the tool crashed, a value that neither the success checks (0) nor the
// refusal checks (2) accept.
struct FormToolRun {
    int ExitCode = -1;
    QByteArray Err;
};

FormToolRun RunFormTool(const QStringList& arguments) {
    QProcess process;
    process.start(kFormTool, arguments);
    // EXPECT and not ASSERT, because a function that returns a value cannot use gtest's fatal
    // assertions.
    EXPECT_TRUE(process.waitForFinished(60000)) << "the tool did not finish";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // The destructor of file flushes and closes it on return, so a tool started afterwards reads
    // the whole content.
    file.write(bytes);
}

class FormToolTest : public ::testing::Test {
protected:
    // Only builds a name and creates nothing. gtest makes a new fixture for each test, so names
    // such as "out" cannot clash between tests.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(FormToolTest, DesignRoundTripsWithTheResourceHeaderByteForByte) {
    ASSERT_EQ(
        RunFormTool({"--to-binary", "--resource-header", kDemoDesign, Path("a.res")}).ExitCode, 0);
    const QByteArray onDisk = ReadAll(Path("a.res"));
    // The length must be given because the bytes contain zeros: 3 for the type (FF, then 10 in two
    // bytes), 7 for the name with its closing zero and 2 for the flags make 12.
    const QByteArray header("\xFF\x0A\x00TFORM1\x00\x30\x10", 12);
    ASSERT_TRUE(onDisk.startsWith(header));
    const QByteArray size = onDisk.mid(12, 4);
    // The size is little-endian and counts what follows the 16-byte header. The casts to quint8
    // keep bytes from 0x80 up from being sign-extended, which would spoil the sum.
    EXPECT_EQ(static_cast<quint8>(size[0]) | static_cast<quint8>(size[1]) << 8 |
                  static_cast<quint8>(size[2]) << 16 | static_cast<quint8>(size[3]) << 24,
              onDisk.size() - 16);
    EXPECT_EQ(onDisk.mid(16, 4), QByteArray("TPF0"));

    // The header on the input is recognised without an option; --resource-header only asks for one
    // on the output.
    ASSERT_EQ(RunFormTool({"--to-text", Path("a.res"), Path("a.txt")}).ExitCode, 0);
    ASSERT_EQ(
        RunFormTool({"--to-binary", "--resource-header", Path("a.txt"), Path("b.res")}).ExitCode,
        0);
    EXPECT_EQ(ReadAll(Path("b.res")), onDisk);
    // Binary input is taken here too, and without --resource-header its 16 header bytes are left
    // out.
    ASSERT_EQ(RunFormTool({"--to-binary", Path("a.res"), Path("plain.bin")}).ExitCode, 0);
    EXPECT_EQ(ReadAll(Path("plain.bin")), onDisk.mid(16));
}

// A form whose caption is a wide string and whose hint is a UTF-8 string: binary
// to binary keeps both kinds; the text spells the characters by number.
TEST_F(FormToolTest, UnicodeStringsKeepTheirBytesAndTheirCharacters) {
    // A length byte precedes each name. The literal is split before Form1 because its F is a hex
    // digit and would be read as part of the escape; 4 + 1 + 6 + 1 + 5 gives 17.
    QByteArray form(
        "TPF0\x06TForm1\x05"
        "Form1",
        17);
    form += QByteArray(
        "\x07"
        "Caption\x12\x02\x00\x00\x00",
        13);                                                 // a wide string of two units:
    // Low byte first: ED 8B is the unit 0x8BED, which the text form below spells in decimal as
    // #35821.
    form += QByteArray("\xED\x8B\x00\x8A", 4);               // U+8BED U+8A00
    form += QByteArray("\x04Hint\x14\x06\x00\x00\x00", 10);  // a UTF-8 string of 6 bytes:
    form += QByteArray("\xD0\xAF\xD0\xB7\xD1\x8B", 6);       // U+042F U+0437 U+044B
    form += QByteArray("\x00\x00", 2);                       // end of properties, of children
    WriteAll(Path("u.bin"), form);
    ASSERT_EQ(RunFormTool({"--to-binary", Path("u.bin"), Path("u2.bin")}).ExitCode, 0);
    EXPECT_EQ(ReadAll(Path("u2.bin")), form);
    ASSERT_EQ(RunFormTool({"--to-text", Path("u.bin"), Path("u.txt")}).ExitCode, 0);
    EXPECT_EQ(ReadAll(Path("u.txt")), QByteArray("object Form1: TForm1\n"
                                                 "  Caption = #35821#35328\n"
                                                 "  Hint = #1071#1079#1099\n"
                                                 "end\n"));
}

TEST_F(FormToolTest, RefusalsNameTheirCause) {
    // A whole header in which only the type differs, 0x0B instead of 0x0A, so the refusal has to
    // come from that byte.
    WriteAll(Path("type.res"), QByteArray("\xFF\x0B\x00T\x00\x30\x10\x00\x00\x00\x00", 11));
    // Starts with FF just as a resource header does, yet must be refused as UTF-16 text.
    WriteAll(Path("utf16.txt"), QByteArray("\xFF\xFEo\x00", 4));
    struct Case {
        QStringList Arguments;
        QByteArray Message;
    };
    // The two usage cases are an option that does not go with --to-text and a missing output path.
    const Case cases[] = {
        {{"--to-text", Path("type.res"), Path("out")},
         "resource header: the resource type at byte 1 is 11, not 10 (raw data)"},
        {{"--to-text", Path("utf16.txt"), Path("out")},
         "line 1: UTF-16 text (byte-order mark FF FE) is not supported"},
        {{"--to-text", "--resource-header", kDemoDesign, Path("out")}, "usage:"},
        {{"--to-binary", kDemoDesign}, "usage:"},
        {{"--to-text", Path("missing"), Path("out")}, "cannot read"},
    };
    for (const Case& c : cases) {
        const FormToolRun run = RunFormTool(c.Arguments);
        EXPECT_EQ(run.ExitCode, 2) << c.Message.constData();
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.constData();
        // A refusal leaves no output file behind.
        EXPECT_FALSE(QFile::exists(Path("out")));
    }
}

}  // namespace
