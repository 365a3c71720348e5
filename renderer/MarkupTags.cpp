#include "MarkupTags.h"

#include <array>
#include <iterator>
#include <string>

#include "AnchorTags.h"
#include "ImageTags.h"
#include "ParagraphTags.h"
#include "StyleTags.h"

namespace htmlpopup {

namespace {

enum class TagForm { Opening, Closing };

// What a tag does; `tag` is its text from "<" up to and including ">" (the rest of
// the markup when there is no ">").
using TagHandler = void (*)(RenderContext& context, const std::string& tag);

// One tag the markup knows: its form, the letters after "<" or "</" that name it
// (in capitals, compared without case), and its handler.
struct TagRow {
    TagForm Form;
    const char* Letters;
    TagHandler Handle;
};

// Handlers that do not read the tag's text.
template <void (*Handle)(RenderContext&)>
void Plain(RenderContext& context, const std::string& /*tag*/) {
    Handle(context);
}

// A font style switched on or off.
template <void (*SetStyle)(RenderContext&, bool), bool On>
void Style(RenderContext& context, const std::string& /*tag*/) {
    SetStyle(context, On);
}

// A flag of the tag state set or cleared.
template <bool RenderContext::*Field, bool On>
void Flag(RenderContext& context, const std::string& /*tag*/) {
    context.*Field = On;
}

constexpr TagForm kOpen = TagForm::Opening;
constexpr TagForm kClose = TagForm::Closing;

// The tags of the markup. A tag is named by its leading letters: the first row of
// its form whose letters begin the tag's name wins, so any longer name with those
// letters is the same tag ("<BR>", "<br>" and "<BRANCH>" all break the line), and
// a name that no row begins is removed without effect. Rows marked "letter rule"
// catch every other name with their first letter.
constexpr TagRow kTags[] = {
    // Anchors (AnchorTags).
    {kOpen, "A", OpenAnchor},
    {kClose, "A", Plain<CloseAnchor>},
    // Bold, line break, blinking text, page background.
    {kOpen, "B>", Style<SetBold, true>},
    {kOpen, "BR", Plain<BreakLine>},
    {kOpen, "BL", Plain<StartBlink>},
    {kOpen, "BO", HandleBackgroundTag},  // "<BODY>", and "<BOLD>" as well
    {kClose, "B>", Style<SetBold, false>},
    {kClose, "B", Plain<EndBlink>},  // letter rule: "</BL>", and "</BOLD>" too
    // Error mark.
    {kOpen, "E", Plain<StartErrorMark>},
    {kClose, "E", Plain<EndErrorMark>},
    // Fonts.
    {kOpen, "F", HandleFontTag},
    {kClose, "F", Plain<EndFont>},
    // Highlight and horizontal rule.
    {kOpen, "HI", Plain<StartHighlight>},
    {kOpen, "HR", Plain<DrawRule>},
    {kClose, "H", Plain<EndHighlight>},  // letter rule: "</HR>" ends the highlight
    // Italic, tab to a position, inline image.
    {kOpen, "I>", Style<SetItalic, true>},
    {kOpen, "IN", HandleTabTag},
    {kOpen, "IM", HandleImageTag},
    {kClose, "I", Style<SetItalic, false>},  // letter rule: "</IMG>", "</ITALIC>"
    // List items.
    {kOpen, "L", Plain<HandleListItem>},
    // Paragraphs.
    {kOpen, "P", HandleParagraphTag},
    {kClose, "P", Plain<EndParagraph>},
    // Turned text.
    {kOpen, "R", StartTurnedText},
    {kClose, "R", Plain<EndTurnedText>},
    // Strike-out, shadow, sub- and superscript: "<SUB>" and "<SUP>" whole.
    {kOpen, "S>", Style<SetStrikeOut, true>},
    {kOpen, "SH", Flag<&RenderContext::Shadow, true>},
    {kOpen, "SUB>", Flag<&RenderContext::Subscript, true>},
    {kOpen, "SUP>", Flag<&RenderContext::Superscript, true>},
    {kClose, "SU", Plain<EndSubAndSuperscript>},
    {kClose, "SH", Flag<&RenderContext::Shadow, false>},
    {kClose, "S", Style<SetStrikeOut, false>},  // letter rule: "</STRONG>", "</SMALL>"
    // Underline and list levels.
    {kOpen, "U>", Style<SetUnderline, true>},
    {kOpen, "U", Plain<EnterListLevel>},  // letter rule: "<UL>", and "<U >" too
    {kClose, "U>", Style<SetUnderline, false>},
    {kClose, "U", Plain<LeaveListLevel>},  // letter rule: "</UL>"
    // Hidden text.
    {kOpen, "Z", Flag<&RenderContext::Hidden, true>},
    {kClose, "Z", Flag<&RenderContext::Hidden, false>},
};

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Tags are looked up among the rows of their form and first letter: one slot for
// each, and none for a first character that is not a letter.
constexpr size_t kLetters = 26;
constexpr size_t kSlots = 2 * kLetters;

constexpr size_t Slot(TagForm form, char letter) {
    const unsigned index = static_cast<unsigned char>(letter) - unsigned{'A'};
    if (index >= kLetters) return kSlots;
    return (form == TagForm::Opening ? 0 : kLetters) + index;
}

// The rows of one slot: kTags[Begin] up to, not including, kTags[End].
struct SlotRows {
    size_t Begin = 0;
    size_t End = 0;
};

constexpr std::array<SlotRows, kSlots> IndexRows() {
    std::array<SlotRows, kSlots> slots{};
    for (size_t i = 0; i < std::size(kTags); ++i) {
        SlotRows& rows = slots[Slot(kTags[i].Form, kTags[i].Letters[0])];
        if (rows.Begin == rows.End) rows.Begin = i;
        rows.End = i + 1;
    }
    return slots;
}

// Whether every row starts with a capital letter and the rows of each slot stand
// together in the table, as the index needs.
constexpr bool RowsStandTogether() {
    for (size_t i = 0; i < std::size(kTags); ++i) {
        const size_t slot = Slot(kTags[i].Form, kTags[i].Letters[0]);
        if (slot == kSlots) return false;
        if (i > 0 && slot == Slot(kTags[i - 1].Form, kTags[i - 1].Letters[0])) continue;
        for (size_t j = 0; j < i; ++j)
            if (Slot(kTags[j].Form, kTags[j].Letters[0]) == slot) return false;
    }
    return true;
}
static_assert(RowsStandTogether(), "keep the rows of one form and first letter together");

constexpr std::array<SlotRows, kSlots> kIndex = IndexRows();

// The first row of `form` whose letters begin `name` (the tag's text after "<" or
// "</", ended by the string's terminating zero).
const TagRow* FindTag(TagForm form, const char* name) {
    const size_t slot = Slot(form, UpperAscii(name[0]));
    if (slot == kSlots) return nullptr;
    const SlotRows rows = kIndex[slot];
    for (size_t r = rows.Begin; r < rows.End; ++r) {
        const char* letters = kTags[r].Letters + 1;  // the first letter chose the slot
        const char* at = name + 1;
        while (*letters != '\0' && UpperAscii(*at) == *letters) {
            ++letters;
            ++at;
        }
        if (*letters == '\0') return &kTags[r];
    }
    return nullptr;
}

}  // namespace

void HandleTagAtFront(RenderContext& context, MarkupText& markup) {
    // A lone "<", or "<" and one character, at the very end is dropped.
    if (!markup.Empty() && markup.At(0) == '<' && markup.Size() <= 2) markup.Clear();
    if (context.LineEnded || markup.Size() < 3 || markup.At(0) != '<') return;

    const size_t close = markup.Find('>');
    const std::string tag = markup.Front(close == std::string::npos ? markup.Size() : close + 1);
    const bool closing = markup.At(1) == '/' && markup.Size() > 3;
    const TagRow* row = FindTag(closing ? kClose : kOpen, tag.c_str() + (closing ? 2 : 1));
    if (row != nullptr) row->Handle(context, tag);

    if (context.Overflow) return;  // the tag begins the next line
    if (close == std::string::npos) {
        markup.Clear();  // a tag without ">" swallows the rest
    } else {
        context.LineText += tag;
        markup.Skip(close + 1);
    }
}

}  // namespace htmlpopup
