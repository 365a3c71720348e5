// The bytes the binary stored form's reader and writer share: the signature that
// starts a form, the flags prefix of an object and its flags, and the value tags.
#pragma once

#include <cstdint>

namespace htmlpopup {

constexpr char kStoredFormSignature[4] = {'T', 'P', 'F', '0'};

// A first byte of an object at or above this is a flags prefix, not a name length;
// its low bits are the flags.
constexpr std::uint8_t kObjectFlagsPrefix = 0xF0;
constexpr std::uint8_t kInheritedObjectFlag = 1;
constexpr std::uint8_t kPositionObjectFlag = 2;
constexpr std::uint8_t kInlineObjectFlag = 4;

// The binary value tags, by their number in the stream.
enum class StoredValueTag : std::uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
    Double = 21,
};

}  // namespace htmlpopup
