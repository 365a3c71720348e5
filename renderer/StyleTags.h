// Tags that change how text looks: bold, italic, underline and strikeout, fonts,
// blinking, highlighted, error-marked and turned text, the end of sub- and
// superscripts. They work on the canvas
// font and brush directly, which carry from line to line. Effects that only show
// (error mark, highlight, font background) happen in drawing passes only.
#pragma once

#include <string>

#include "RenderContext.h"

namespace htmlpopup {

void SetBold(RenderContext& context, bool on);
void SetItalic(RenderContext& context, bool on);
void SetUnderline(RenderContext& context, bool on);
void SetStrikeOut(RenderContext& context, bool on);

// Blinking text is drawn in the entry brush colour while blinking is off.
void StartBlink(RenderContext& context);
// Any closing tag starting with B other than "</B>": the base font's colour.
void EndBlink(RenderContext& context);

void StartErrorMark(RenderContext& context);
void EndErrorMark(RenderContext& context);

// The font tag: FACE, COLOR, BGCOLOR and SIZE; tag from "<" up to ">".
void HandleFontTag(RenderContext& context, const std::string& tag);
// The closing font tag: the base font's name and size, colour and background.
void EndFont(RenderContext& context);

void StartHighlight(RenderContext& context);
void EndHighlight(RenderContext& context);

// "</SU...>": ends subscript and superscript together.
void EndSubAndSuperscript(RenderContext& context);

// The angle tag: turns the current font by the degrees of its "a" value.
void StartTurnedText(RenderContext& context, const std::string& tag);
void EndTurnedText(RenderContext& context);

}  // namespace htmlpopup
