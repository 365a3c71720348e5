/*
 * Checks names against the spellings the lexer takes as one name token, so that a name the writer
 * lets through can be read back.
 */
#include "StoredFormTextNames.h"

#include "StoredFormTextLexer.h"

namespace htmlpopup {

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

}  // namespace

bool IsPlainStoredFormName(const std::string& name) {
    if (name.empty() || !IsNameStart(name[0])) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool IsDottedStoredFormName(const std::string& name) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        // Picture.Data is checked as Picture, then Data. A leading, trailing or doubled dot leaves
        // an empty part, which fails.
        if (!IsPlainStoredFormName(name.substr(start, dot - start))) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

bool IsOneOfStoredFormKeywords(const std::string& name,
                               std::initializer_list<const char*> keywords) {
    // Wrapped in a Symbol token to match by the reader's own comparison.
    StoredFormToken token;
    token.TokenKind = StoredFormToken::Kind::Symbol;
    token.Text = name;
    for (const char* keyword : keywords)
        if (token.IsKeyword(keyword)) return true;
    return false;
}

}  // namespace htmlpopup
