// Plain text through escaped() shows exactly as it is, and any link target made
// with it comes back exactly: a table of the texts that broke the markup before
// (an "&" before letters, angle brackets, quotes, references typed as text,
// tabs, runs of spaces, line ends), then random strings of every kind of
// character. The popup's shown text is what a screen reader reads.
#include <random>

#include "PopupClassTestSupport.h"

namespace htmlpopup {
namespace {

using EscapedTest = PopupClassTest;

int CaseCount() {
    if (const char* count = std::getenv("HTMLPOPUP_ESCAPE_CASES")) return std::atoi(count);
    return HTMLPOPUP_ESCAPE_CASES;
}

// What the popup shows of `text` as plain text, and the target of its one link.
struct Shown {
    QString text;
    QString target;
};

Shown ShownBy(Popup& popup, const QString& markup) {
    popup.setText(markup);
    PopupView& view = WindowOf(popup).View();
    return {view.PlainText(), view.AnchorCount() > 0 ? view.LinkAt(0).target : QString()};
}

// Every line end shows as one line break.
QString WithLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TEST_F(EscapedTest, TextsThatLookLikeMarkupShowAsTheyAre) {
    const QString texts[] = {
        "Tom & Jerry <draft> AT&T",
        "a&lt;b and &copy; typed by a user",
        "&amp;amp; &#38; &#x26; &nbsp; &quot;",
        "\"quoted\" and 'single'",
        "<a href=\"x\">not a link</a> <b>not bold</b>",
        "tab\there, two  spaces,   three",
        "line 1\nline 2\r\nline 3\rline 4\n",
        "\n\nafter two breaks",
        "<#hash> &",
        QString::fromUtf8("Grüße, 日本語, 😀 & ∑"),
    };
    Popup popup;
    popup.setMaximumWidth(0);
    for (const QString& text : texts) {
        EXPECT_EQ(ShownBy(popup, escaped(text)).text, WithLineBreaks(text)) << text.toStdString();
        const Shown link = ShownBy(
            popup, QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped(text), escaped(text)));
        EXPECT_EQ(link.target, text) << text.toStdString();
    }
}

// Characters of every kind, the ones the markup gives a meaning weighted up.
QString RandomText(std::mt19937& random) {
    static const QString special = QStringLiteral("&<>\"#;:/= \t\r\nxX0a");
    std::uniform_int_distribution<int> length(0, 16);
    std::uniform_int_distribution<int> kind(0, 9);
    QString text;
    for (int n = length(random); n > 0; --n) {
        const int k = kind(random);
        if (k < 5) {
            text += special[std::uniform_int_distribution<int>(0, special.size() - 1)(random)];
        } else if (k < 8) {
            text += QChar(std::uniform_int_distribution<int>(0x20, 0x7E)(random));
        } else {
            char32_t code = std::uniform_int_distribution<char32_t>(0xA0, 0x10FFFF)(random);
            if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // no lone surrogates
            text += QString::fromUcs4(&code, 1);
        }
    }
    return text;
}

TEST_F(EscapedTest, RandomTextsShowAsTheyAreAndTargetsComeBackExactly) {
    std::mt19937 random(20261218);
    Popup popup;
    popup.setMaximumWidth(0);
    const int cases = CaseCount();
    for (int n = 0; n < cases; ++n) {
        const QString text = RandomText(random);
        ASSERT_EQ(ShownBy(popup, escaped(text)).text, WithLineBreaks(text))
            << "case " << n << ": " << text.toStdString();
        ASSERT_EQ(ShownBy(popup, "<a href=\"" + escaped(text) + "\">link</a>").target, text)
            << "case " << n << ": " << text.toStdString();
    }
}

}  // namespace
}  // namespace htmlpopup
