#include "MarkupTags.h"

#include <string>

#include "AnchorTags.h"
#include "ClampedMath.h"
#include "ImageTags.h"
#include "ParagraphTags.h"
#include "StyleTags.h"
#include "TextHelpers.h"

namespace htmlpopup {

namespace {

char Letter(const MarkupText& markup, size_t index) {
    if (index >= markup.Size()) return '\0';
    const char c = markup.At(index);
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void HandleOpeningB(RenderContext& context, char second, const std::string& tag) {
    switch (second) {
        case '>':
            SetBold(context, true);
            break;
        case 'R':
            BreakLine(context);
            break;
        case 'L':
            StartBlink(context);
            break;
        case 'O':
            HandleBackgroundTag(context, tag);
            break;
        default:
            break;
    }
}

void HandleOpeningS(RenderContext& context, char second, const std::string& tag) {
    if (second == '>') {
        SetStrikeOut(context, true);
    } else if (second == 'H') {
        context.Shadow = true;
    } else if (UpperCase(tag.substr(0, 5)) == "<SUB>") {
        context.Subscript = true;
    } else if (UpperCase(tag.substr(0, 5)) == "<SUP>") {
        context.Superscript = true;
    }
}

void HandleOpeningTag(RenderContext& context, char first, char second, const std::string& tag) {
    switch (first) {
        case 'A':
            OpenAnchor(context, tag);
            break;
        case 'B':
            HandleOpeningB(context, second, tag);
            break;
        case 'E':
            StartErrorMark(context);
            break;
        case 'F':
            HandleFontTag(context, tag);
            break;
        case 'H':
            if (second == 'I') StartHighlight(context);
            if (second == 'R') DrawRule(context);
            break;
        case 'I':
            if (second == '>') SetItalic(context, true);
            if (second == 'N') HandleTabTag(context, tag);
            if (second == 'M') HandleImageTag(context, tag);
            break;
        case 'L':
            HandleListItem(context);
            break;
        case 'P':
            HandleParagraphTag(context, tag);
            break;
        case 'R':
            StartTurnedText(context, tag);
            break;
        case 'S':
            HandleOpeningS(context, second, tag);
            break;
        case 'U':
            if (second == '>') {
                SetUnderline(context, true);
            } else {
                context.ListDepth = ClampAdd(context.ListDepth, 1);
            }
            break;
        case 'Z':
            context.Hidden = true;
            break;
        default:
            break;  // not a tag of the markup: removed without effect
    }
}

void HandleClosingTag(RenderContext& context, char first, char second) {
    switch (first) {
        case 'A':
            CloseAnchor(context);
            break;
        case 'B':
            if (second == '>') {
                SetBold(context, false);
            } else {
                EndBlink(context);
            }
            break;
        case 'E':
            EndErrorMark(context);
            break;
        case 'F':
            EndFont(context);
            break;
        case 'H':
            EndHighlight(context);
            break;
        case 'I':
            SetItalic(context, false);
            break;
        case 'P':
            EndParagraph(context);
            break;
        case 'R':
            EndTurnedText(context);
            break;
        case 'S':
            if (second == 'U') {
                context.Subscript = false;
                context.Superscript = false;
            } else if (second == 'H') {
                context.Shadow = false;
            } else {
                SetStrikeOut(context, false);
            }
            break;
        case 'U':
            EndUnderlineOrList(context, second == '>');
            break;
        case 'Z':
            context.Hidden = false;
            break;
        default:
            break;
    }
}

}  // namespace

void HandleTagAtFront(RenderContext& context, MarkupText& markup) {
    // A lone "<", or "<" and one character, at the very end is dropped.
    if (!markup.Empty() && markup.At(0) == '<' && markup.Size() <= 2) markup.Clear();
    if (context.LineEnded || markup.Size() < 3 || markup.At(0) != '<') return;

    const size_t close = markup.Find('>');
    const std::string tag = markup.Front(close == std::string::npos ? markup.Size() : close + 1);
    if (markup.At(1) == '/' && markup.Size() > 3) {
        HandleClosingTag(context, Letter(markup, 2), Letter(markup, 3));
    } else {
        HandleOpeningTag(context, Letter(markup, 1), Letter(markup, 2), tag);
    }

    if (context.Overflow) return;  // the tag begins the next line
    if (close == std::string::npos) {
        markup.Clear();  // a tag without ">" swallows the rest
    } else {
        context.LineText += tag;
        markup.Skip(close + 1);
    }
}

}  // namespace htmlpopup
