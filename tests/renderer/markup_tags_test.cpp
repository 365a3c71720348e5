// Which tag a written tag is: every opening and closing form the markup knows,
// with the odd names its leading letters catch ("<BOLD>" is a page background,
// "</HR>" ends the highlight, "</ITALIC>" ends italic, "<UL >" and "<U >" go a
// list level deeper), in both letter cases. Each tag is run at the front of the
// markup in a drawing pass from two starting states (everything off, and
// everything on and two list levels deep), and what it changed is compared with
// the effect written out here by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FakeSources.h"
#include "FixedMetricsCanvas.h"
#include "MarkupTags.h"
#include "RenderContext.h"

namespace htmlpopup {
namespace {

using Op = FixedMetricsCanvas::Op;

// Everything a tag can change: the canvas, the tag state, the pass's working
// values and what is left of the markup.
struct TagState {
    TFont Font;
    bool Turned = false;  // the canvas has a turned font selected
    TColor BrushColor = clNone;
    bool BrushClear = false;
    TColor PenColor = clNone;
    bool Subscript = false, Superscript = false, Shadow = false, Hidden = false;
    bool ErrorMark = false, ParagraphBackground = false, TurnedFontInUse = false;
    int ListDepth = 0;
    TColor SavedFontBack = clNone, SavedParagraphBack = clNone;
    TColor SavedHighlightText = clNone, SavedHighlightBack = clNone;
    bool InsideAnchor = false;
    std::string AnchorTarget;
    int AnchorCount = 0;
    int ImageCounter = 0;
    int LineWidth = 0, LineHeight = 0, Alignment = 0, LineOffset = 0, RunLeft = 0;
    bool LineEnded = false, Overflow = false, ListItemSeen = false;
    std::string PlainText;
    std::vector<std::string> Drawn;  // the canvas operations, in order
    std::string LineText;            // taken onto the line
    std::string Rest;                // left in the markup

    std::string Describe() const {
        std::ostringstream out;
        out << "font " << Font.Name << " " << Font.Size << " b" << Font.Style.Bold << "i"
            << Font.Style.Italic << "u" << Font.Style.Underline << "s" << Font.Style.StrikeOut
            << " colour " << std::hex << Font.Color << " brush " << BrushColor
            << (BrushClear ? " clear" : "") << " pen " << PenColor << std::dec << " turned "
            << Turned << "/" << TurnedFontInUse << " sub/sup " << Subscript << Superscript
            << " shadow " << Shadow << " hidden " << Hidden << " error " << ErrorMark << " parback "
            << ParagraphBackground << " depth " << ListDepth << " saved " << std::hex
            << SavedFontBack << "," << SavedParagraphBack << "," << SavedHighlightText << ","
            << SavedHighlightBack << std::dec << " anchor " << InsideAnchor << " '" << AnchorTarget
            << "' #" << AnchorCount << " images " << ImageCounter << " width " << LineWidth
            << " height " << LineHeight << " align " << Alignment << " offset " << LineOffset
            << " run " << RunLeft << " ended " << LineEnded << " overflow " << Overflow << " item "
            << ListItemSeen << " plain '" << PlainText << "' drawn";
        for (const std::string& op : Drawn) out << " " << op;
        out << " line '" << LineText << "' rest '" << Rest << "'";
        return out.str();
    }
    bool operator==(const TagState& other) const { return Describe() == other.Describe(); }
};

void PrintTo(const TagState& state, std::ostream* out) {
    *out << state.Describe();
}

std::string DescribeRecord(const FixedMetricsCanvas::Record& record) {
    switch (record.Kind) {
        case Op::DrawPlainText:
            return "text:" + record.Text;
        case Op::Rectangle:
            return "rectangle";
        case Op::MoveTo:
            return "move";
        case Op::LineTo:
            return "line";
        case Op::DrawBitmap:
            return "bitmap";
        default:
            return "other";
    }
}

// The font and colours of the starting states, apart from what tags set.
const TFont kBaseFont{"Arial", 9, {}, clMaroon};
const TFont kStartFont{"Tahoma", 10, {}, clNavy};
constexpr TColor kEntryBrush = clAqua;

// One tag run at the front of `tag` + "x" from one of the two starting states.
class TagRun {
public:
    explicit TagRun(bool everythingOn) : context_(canvas_, params_, outputs_) {
        params_.Rect = TRect{0, 0, 200, 100};
        params_.BlinkOn = false;  // so that blinking text shows its hidden colour
        params_.Images = &images_;
        TFont font = kStartFont;
        font.Style = TFontStyles{everythingOn, everythingOn, everythingOn, everythingOn};
        canvas_.SetFont(font);
        canvas_.SetBrushColor(everythingOn ? clYellow : clInfoBk);
        canvas_.SetPenColor(clBlack);

        context_.BaseFont = kBaseFont;
        context_.EntryBrushColor = kEntryBrush;
        context_.MeasuringOnly = false;
        context_.LineRect = TRect{1, 0, 200, 13};
        context_.RunRect = TRect{7, 0, 200, 13};
        context_.TextBottom = 13;
        context_.LineWidth = 6;
        context_.LineHeight = 13;
        context_.SavedFontBack = clGreen;
        context_.SavedParagraphBack = clLime;
        context_.SavedHighlightText = clPurple;
        context_.SavedHighlightBack = clTeal;
        if (!everythingOn) return;
        context_.Subscript = context_.Superscript = context_.Shadow = context_.Hidden = true;
        context_.ErrorMark = context_.ParagraphBackground = true;
        context_.ListDepth = 2;
        context_.InsideAnchor = true;
        context_.AnchorTarget = "before";
        outputs_.AnchorCount = 1;
        canvas_.SelectTurnedFont(45);
        context_.TurnedFontInUse = true;
    }

    TagState State(const std::string& rest) const {
        TagState s;
        s.Font = canvas_.Font();
        s.Turned = canvas_.Turned();
        s.BrushColor = canvas_.BrushColor();
        s.BrushClear = canvas_.BrushClear();
        s.PenColor = canvas_.PenColor();
        s.Subscript = context_.Subscript;
        s.Superscript = context_.Superscript;
        s.Shadow = context_.Shadow;
        s.Hidden = context_.Hidden;
        s.ErrorMark = context_.ErrorMark;
        s.ParagraphBackground = context_.ParagraphBackground;
        s.TurnedFontInUse = context_.TurnedFontInUse;
        s.ListDepth = context_.ListDepth;
        s.SavedFontBack = context_.SavedFontBack;
        s.SavedParagraphBack = context_.SavedParagraphBack;
        s.SavedHighlightText = context_.SavedHighlightText;
        s.SavedHighlightBack = context_.SavedHighlightBack;
        s.InsideAnchor = context_.InsideAnchor;
        s.AnchorTarget = context_.AnchorTarget;
        s.AnchorCount = outputs_.AnchorCount;
        s.ImageCounter = context_.ImageCounter;
        s.LineWidth = context_.LineWidth;
        s.LineHeight = context_.LineHeight;
        s.Alignment = context_.Alignment;
        s.LineOffset = context_.LineOffset;
        s.RunLeft = context_.RunRect.Left;
        s.LineEnded = context_.LineEnded;
        s.Overflow = context_.Overflow;
        s.ListItemSeen = context_.ListItemSeen;
        s.PlainText = outputs_.PlainText;
        for (const auto& record : canvas_.Records) s.Drawn.push_back(DescribeRecord(record));
        s.LineText = context_.LineText;
        s.Rest = rest;
        return s;
    }

    TagState Run(const std::string& tag) {
        MarkupText markup(tag + "x");
        HandleTagAtFront(context_, markup);
        return State(markup.Rest());
    }

private:
    FixedMetricsCanvas canvas_;
    RenderMarkupParams params_;
    RenderMarkupOutputs outputs_;
    fakes::FakeImageList images_{3, 16, 16};
    RenderContext context_;
};

enum class Effect {
    None,
    AnchorStart,
    AnchorEnd,
    BoldOn,
    BoldOff,
    LineBreak,
    BlinkStart,
    BlinkEnd,  // the base font's colour
    PageBackground,
    ErrorMarkOn,
    ErrorMarkOff,
    Font,
    FontEnd,
    HighlightOn,
    HighlightOff,
    Rule,
    ItalicOn,
    ItalicOff,
    Tab,
    Image,
    ListItem,
    Paragraph,
    ParagraphEnd,
    TurnedOn,
    TurnedOff,
    StrikeOutOn,
    StrikeOutOff,
    ShadowOn,
    ShadowOff,
    SubscriptOn,
    SuperscriptOn,
    ScriptsOff,
    UnderlineOn,
    UnderlineOff,
    ListDeeper,
    ListUpOrUnderlineOff,
    HiddenOn,
    HiddenOff,
};

// The starting state changed by hand as `effect` changes it, for `tag`.
TagState Expected(TagState s, Effect effect, const std::string& tag, bool everythingOn) {
    const TFont startFont = s.Font;
    s.LineText = tag;
    s.Rest = "x";
    bool fontDrawnWith = false;  // the bullet switches the font and back
    switch (effect) {
        case Effect::None:
            break;
        case Effect::AnchorStart:
            s.AnchorCount += 1;
            s.Font.Style.Underline = true;
            s.Font.Color = clBlue;
            s.AnchorTarget = "t";
            s.InsideAnchor = true;
            break;
        case Effect::AnchorEnd:
            s.Font.Style.Underline = false;
            s.Font.Color = kBaseFont.Color;
            s.InsideAnchor = false;
            break;
        case Effect::BoldOn:
        case Effect::BoldOff:
            s.Font.Style.Bold = effect == Effect::BoldOn;
            break;
        case Effect::LineBreak:
            s.LineEnded = true;
            s.PlainText += "\r";
            break;
        case Effect::BlinkStart:
            s.Font.Color = kEntryBrush;
            break;
        case Effect::BlinkEnd:
            s.Font.Color = kBaseFont.Color;
            break;
        case Effect::PageBackground:  // bgcolor="clred"
            s.BrushColor = clRed;
            s.BrushClear = false;
            s.SavedFontBack = clRed;
            s.Drawn.push_back("rectangle");
            break;
        case Effect::ErrorMarkOn:
        case Effect::ErrorMarkOff:
            s.ErrorMark = effect == Effect::ErrorMarkOn;
            break;
        case Effect::Font:  // color="clred"
            s.Font.Color = clRed;
            break;
        case Effect::FontEnd:
            s.Font.Name = kBaseFont.Name;
            s.Font.Size = kBaseFont.Size;
            s.Font.Color = kBaseFont.Color;
            s.BrushColor = s.SavedFontBack;
            break;
        case Effect::HighlightOn:
            s.SavedHighlightText = s.Font.Color;
            s.SavedHighlightBack = s.BrushColor;
            s.BrushColor = clHighlight;
            s.Font.Color = clHighlightText;
            break;
        case Effect::HighlightOff:
            s.Font.Color = s.SavedHighlightText;
            s.BrushColor = s.SavedHighlightBack;
            break;
        case Effect::Rule:
            s.LineEnded = true;
            s.Drawn.push_back("move");
            s.Drawn.push_back("line");
            break;
        case Effect::ItalicOn:
        case Effect::ItalicOff:
            s.Font.Style.Italic = effect == Effect::ItalicOn;
            break;
        case Effect::Tab:  // x="40"
            s.LineWidth = 40;
            s.RunLeft = 40;
            break;
        case Effect::Image:  // image 0 of the 16 x 16 list
            s.ImageCounter += 1;
            s.Drawn.push_back("bitmap");
            s.LineWidth += 16;
            s.RunLeft += 16;
            s.LineHeight = 16;
            break;
        case Effect::ListItem:
            s.ListItemSeen = true;
            s.LineWidth += s.ListDepth * 12;
            s.Drawn.push_back(s.ListDepth % 2 != 0 ? "text:\xB7" : "text:o");
            s.RunLeft += s.ListDepth * 12;
            fontDrawnWith = true;
            break;
        case Effect::Paragraph:  // align="right" indent="5"
            s.Alignment = 1;
            s.LineOffset = 5;
            break;
        case Effect::ParagraphEnd:
            s.LineEnded = true;
            s.BrushColor = s.SavedParagraphBack;
            s.ParagraphBackground = false;
            break;
        case Effect::TurnedOn:
            s.Turned = true;
            s.TurnedFontInUse = true;
            break;
        case Effect::TurnedOff:
            s.Turned = false;
            s.TurnedFontInUse = false;
            break;
        case Effect::StrikeOutOn:
        case Effect::StrikeOutOff:
            s.Font.Style.StrikeOut = effect == Effect::StrikeOutOn;
            break;
        case Effect::ShadowOn:
        case Effect::ShadowOff:
            s.Shadow = effect == Effect::ShadowOn;
            break;
        case Effect::SubscriptOn:
            s.Subscript = true;
            break;
        case Effect::SuperscriptOn:
            s.Superscript = true;
            break;
        case Effect::ScriptsOff:
            s.Subscript = false;
            s.Superscript = false;
            break;
        case Effect::UnderlineOn:
        case Effect::UnderlineOff:
            s.Font.Style.Underline = effect == Effect::UnderlineOn;
            break;
        case Effect::ListDeeper:
            s.ListDepth += 1;
            break;
        case Effect::ListUpOrUnderlineOff:
            if (everythingOn) {
                s.ListDepth -= 1;  // two levels deep: one up
            } else {
                s.Font.Style.Underline = false;
            }
            break;
        case Effect::HiddenOn:
        case Effect::HiddenOff:
            s.Hidden = effect == Effect::HiddenOn;
            break;
    }
    // Any change of the canvas font replaces a turned font, as on the platform.
    if (s.Font != startFont || fontDrawnWith) s.Turned = false;
    return s;
}

struct TagCase {
    const char* tag;
    Effect effect;
};

// Every tag the markup knows, as it is usually written and in the odd forms its
// leading letters also catch, with tags it does not know.
const TagCase kTags[] = {
    // A: anchors, whatever follows the letter.
    {"<A href=\"t\">", Effect::AnchorStart},
    {"<a href=\"t\">", Effect::AnchorStart},
    {"<ABBR title=\"t\">", Effect::AnchorStart},
    {"</A>", Effect::AnchorEnd},
    {"</a>", Effect::AnchorEnd},
    {"</ADDRESS>", Effect::AnchorEnd},
    // B: "<B>" exactly is bold; BR, BL and BO by their second letter.
    {"<B>", Effect::BoldOn},
    {"<b>", Effect::BoldOn},
    {"<B >", Effect::None},
    {"<BIG>", Effect::None},
    {"<BR>", Effect::LineBreak},
    {"<br>", Effect::LineBreak},
    {"<bR/>", Effect::LineBreak},
    {"<BL>", Effect::BlinkStart},
    {"<BLINK>", Effect::BlinkStart},
    {"<blockquote>", Effect::BlinkStart},
    {"<BODY bgcolor=\"clred\">", Effect::PageBackground},
    {"<body bgcolor=\"clred\">", Effect::PageBackground},
    {"<BOLD bgcolor=\"clred\">", Effect::PageBackground},
    {"<BODY>", Effect::None},  // a page background with nothing to paint
    {"</B>", Effect::BoldOff},
    {"</b>", Effect::BoldOff},
    {"</BL>", Effect::BlinkEnd},
    {"</BLINK>", Effect::BlinkEnd},
    {"</BOLD>", Effect::BlinkEnd},
    {"</BR>", Effect::BlinkEnd},
    {"</B >", Effect::BlinkEnd},
    // E: the error mark.
    {"<E>", Effect::ErrorMarkOn},
    {"<EM>", Effect::ErrorMarkOn},
    {"</E>", Effect::ErrorMarkOff},
    {"</em>", Effect::ErrorMarkOff},
    // F: fonts.
    {"<FONT color=\"clred\">", Effect::Font},
    {"<font color=\"clred\">", Effect::Font},
    {"<FORM color=\"clred\">", Effect::Font},
    {"</FONT>", Effect::FontEnd},
    {"</F>", Effect::FontEnd},
    {"</form>", Effect::FontEnd},
    // H: HI highlights and HR rules; every closing H ends the highlight.
    {"<HI>", Effect::HighlightOn},
    {"<hilite>", Effect::HighlightOn},
    {"<HR>", Effect::Rule},
    {"<hr>", Effect::Rule},
    {"<H>", Effect::None},
    {"<H1>", Effect::None},
    {"</HI>", Effect::HighlightOff},
    {"</H>", Effect::HighlightOff},
    {"</HR>", Effect::HighlightOff},
    {"</h1>", Effect::HighlightOff},
    // I: "<I>" exactly is italic; IN tabs, IM images; every closing I ends italic.
    {"<I>", Effect::ItalicOn},
    {"<i>", Effect::ItalicOn},
    {"<I >", Effect::None},
    {"<IN x=\"40\">", Effect::Tab},
    {"<in x=\"40\">", Effect::Tab},
    {"<INPUT x=\"40\">", Effect::Tab},
    {"<IMG src=\"IDX:0\">", Effect::Image},
    {"<img src=\"IDX:0\">", Effect::Image},
    {"<IMAGE src=\"IDX:0\">", Effect::Image},
    {"<IX>", Effect::None},
    {"</I>", Effect::ItalicOff},
    {"</i>", Effect::ItalicOff},
    {"</ITALIC>", Effect::ItalicOff},
    {"</IMG>", Effect::ItalicOff},
    {"</IN>", Effect::ItalicOff},
    // L: list items.
    {"<LI>", Effect::ListItem},
    {"<li>", Effect::ListItem},
    {"<LINK>", Effect::ListItem},
    {"</LI>", Effect::None},
    // P: paragraphs.
    {"<P align=\"right\" indent=\"5\">", Effect::Paragraph},
    {"<p align=\"right\" indent=\"5\">", Effect::Paragraph},
    {"</P>", Effect::ParagraphEnd},
    {"</p>", Effect::ParagraphEnd},
    {"</PRE>", Effect::ParagraphEnd},
    // R: turned text.
    {"<R a=\"30\">", Effect::TurnedOn},
    {"<r a=\"30\">", Effect::TurnedOn},
    {"<RUBY a=\"30\">", Effect::TurnedOn},
    {"</R>", Effect::TurnedOff},
    {"</RUBY>", Effect::TurnedOff},
    // S: "<S>" exactly strikes out, SH shadows, "<SUB>" and "<SUP>" exactly lower
    // and raise; closing SU ends both, SH the shadow, any other S the strike-out.
    {"<S>", Effect::StrikeOutOn},
    {"<s>", Effect::StrikeOutOn},
    {"<S >", Effect::None},
    {"<SH>", Effect::ShadowOn},
    {"<SHADOW>", Effect::ShadowOn},
    {"<sH>", Effect::ShadowOn},
    {"<SUB>", Effect::SubscriptOn},
    {"<sub>", Effect::SubscriptOn},
    {"<SUBX>", Effect::None},
    {"<SUB >", Effect::None},
    {"<SUP>", Effect::SuperscriptOn},
    {"<Sup>", Effect::SuperscriptOn},
    {"<SUPER>", Effect::None},
    {"<STRONG>", Effect::None},
    {"<STRIKE>", Effect::None},
    {"</S>", Effect::StrikeOutOff},
    {"</s>", Effect::StrikeOutOff},
    {"</STRONG>", Effect::StrikeOutOff},
    {"</STRIKE>", Effect::StrikeOutOff},
    {"</SMALL>", Effect::StrikeOutOff},
    {"</SH>", Effect::ShadowOff},
    {"</SHADOW>", Effect::ShadowOff},
    {"</sh>", Effect::ShadowOff},
    {"</SU>", Effect::ScriptsOff},
    {"</SUB>", Effect::ScriptsOff},
    {"</sup>", Effect::ScriptsOff},
    // U: "<U>" exactly underlines; any other U goes a list level deeper.
    {"<U>", Effect::UnderlineOn},
    {"<u>", Effect::UnderlineOn},
    {"<UL>", Effect::ListDeeper},
    {"<ul>", Effect::ListDeeper},
    {"<U >", Effect::ListDeeper},
    {"<UNDERLINE>", Effect::ListDeeper},
    {"</U>", Effect::UnderlineOff},
    {"</u>", Effect::UnderlineOff},
    {"</UL>", Effect::ListUpOrUnderlineOff},
    {"</UNDERLINE>", Effect::ListUpOrUnderlineOff},
    // Z: hidden text.
    {"<Z>", Effect::HiddenOn},
    {"<zap>", Effect::HiddenOn},
    {"</Z>", Effect::HiddenOff},
    {"</z>", Effect::HiddenOff},
    // Tags the markup does not know.
    {"<C>", Effect::None},
    {"<DIV>", Effect::None},
    {"<G>", Effect::None},
    {"<J>", Effect::None},
    {"<K>", Effect::None},
    {"<M>", Effect::None},
    {"<N>", Effect::None},
    {"<O>", Effect::None},
    {"<Q>", Effect::None},
    {"<T>", Effect::None},
    {"<V>", Effect::None},
    {"<W>", Effect::None},
    {"<X>", Effect::None},
    {"<Y>", Effect::None},
    {"<1>", Effect::None},
    {"<>", Effect::None},
    {"<!-- -->", Effect::None},
    {"</C>", Effect::None},
    {"</DIV>", Effect::None},
    {"</L>", Effect::None},
    {"</Q>", Effect::None},
    {"</>", Effect::None},
    {"</ >", Effect::None},
};

TEST(MarkupTags, EveryTagFormHasTheEffectOfTheTagItsLettersName) {
    for (const TagCase& c : kTags) {
        for (bool everythingOn : {false, true}) {
            TagRun run(everythingOn);
            const TagState start = run.State("");
            const TagState after = run.Run(c.tag);
            EXPECT_EQ(after, Expected(start, c.effect, c.tag, everythingOn))
                << c.tag << (everythingOn ? " (everything on)" : " (everything off)");
        }
    }
}

}  // namespace
}  // namespace htmlpopup
