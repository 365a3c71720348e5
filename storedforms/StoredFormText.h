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
// Children nest two spaces a level; "inherited" or "inline" stand for "object"
// where the object is so, and "[n]" after the class gives its position. Integers
// are decimal; the other numbers are spelled as StoredFloat.h says. Strings are
// quoted, with '' for a quote and #nnn for every unit outside printable ASCII (a
// Windows-1252 byte, or a UTF-16 unit of a wide or UTF-8 string), so the text is
// ASCII whatever the model holds; strings longer than 64 characters are split over
// lines joined by '+'. Identifiers, True, False, Null and nil (a Null stored as
// nil) stand bare; binary data is upper-case hexadecimal in braces, 32 bytes a
// line from 32 bytes on; sets are [a, b], lists (a b), collections < item ... end >.
//
// The reader also takes what the writer never produces but form files hold: an
// object without a name ("object TClass"), keywords in any letter case, #$hh
// numbers, raw bytes inside quotes (Windows-1252, or UTF-8 in a text that starts
// with the UTF-8 byte-order mark), numbers with an exponent and CR LF line ends. A
// string holding a character number above 255, or a character of a UTF-8 text
// that Windows-1252 lacks, is a wide string; any other string is a Windows-1252
// one. The text says no more of a string's kind, so a UTF-8 string, or a wide one
// holding no such character, reads back as the other kind with the same
// characters. The reader rejects ordered collection items and fails on malformed
// or truncated text with an Exception that names the line.
#pragma once

#include <string>
#include <string_view>

#include "StoredFormSink.h"
#include "StoredValue.h"

namespace htmlpopup {

// Writes `root` as text, lines ending in '\n'. Throws Exception for what the text
// form cannot express so that it reads back the same: names that are not
// identifiers (property names may be dotted), property names that are keywords
// (object, end, inherited, inline), identifier values True, False, Null or nil,
// numbers that are not finite, malformed UTF-8 strings, or nesting beyond
// kStoredFormMaxDepth.
std::string WriteTextForm(const StoredObject& root);

// Reads one root object; only white space may follow its "end". A form whose
// objects and values would take more memory than StoredFormTreeMemoryLimit gives
// for the text's size (StoredFormTree.h) is refused.
StoredObject ReadTextForm(std::string_view text);
// The same, telling `sink` the form's steps as they are read; a failure can come
// after the sink has been told the steps before it.
void ReadTextForm(std::string_view text, StoredFormSink& sink);

}  // namespace htmlpopup
