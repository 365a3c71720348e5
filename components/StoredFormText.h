// The text stored form of components, as form files show it:
//
//   object Form1: TForm1
//     Caption = 'Demo'
//     object PictureContainer1: TPictureContainer
//       Items = <
//         item
//           Picture.Data = {0000010005001010}
//           Name = 'INFO'
//         end>
//     end
//   end
//
// Children nest two spaces a level. Integers are decimal; strings are quoted, with
// '' for a quote and #nnn for every byte outside printable ASCII, so the text is
// ASCII whatever the Windows-1252 bytes of the model; strings longer than 64
// characters are split over lines joined by '+'. Identifiers, True, False and Null
// stand bare; binary data is upper-case hexadecimal in braces, 32 bytes a line
// from 32 bytes on; sets are [a, b], lists (a b), collections < item ... end >.
//
// The reader also takes what the writer never produces but form files hold: an
// object without a name ("object TClass"), keywords in any letter case, #$hh
// numbers, Unicode character numbers beyond 255 (to Windows-1252, '?' where the
// code page lacks them), raw bytes inside quotes, nil (read as Null) and CR LF line
// ends. It rejects floating-point values, inherited and inline objects and ordered
// collection items, and fails on malformed or truncated text with an Exception
// that names the line.
#pragma once

#include <string>

#include "StoredValue.h"

namespace htmlpopup {

// Writes `root` as text, lines ending in '\n'. Throws Exception for what the text
// form cannot express so that it reads back the same: names that are not
// identifiers (property names may be dotted), property names that are keywords
// (object, end, inherited, inline), identifier values True, False, Null or nil,
// or nesting beyond kStoredFormMaxDepth.
std::string WriteTextForm(const StoredObject& root);

// Reads one root object; only white space may follow its "end".
StoredObject ReadTextForm(const std::string& text);

}  // namespace htmlpopup
