// The stored form's numbers besides integers (the kinds Extended, Single, Double,
// Currency and Date of StoredValue) between their stored bytes and their spelling
// in the text form, which follows the platform's own writer:
//
//   Extended   30832.000000000000000000   fixed point, at least 18 decimals
//   Single     0.100000001490116s         15 significant digits, suffix s
//   Currency   15000c                     the count of ten-thousandths, suffix c
//   Date       30832.5d                   suffix d
//   Double     0.1f                       suffix f
//
// Where the platform's writer rounds (an extended to 16 digits, a date to 15, a
// currency beyond 15 digits) this one writes as many digits as the value needs to
// read back to the same bytes, so what the platform wrote reads back and is
// written again unchanged. Very large and very small values take an exponent
// (1.5E-30); a number in the text without a suffix is an extended one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "FloatDecimal.h"
#include "StoredValue.h"

namespace htmlpopup {

// True for Extended, Single, Double, Currency and Date.
bool IsStoredNumberKind(StoredValue::Kind kind);

// The size of a value of that kind in bytes.
std::size_t StoredNumberSize(StoredValue::Kind kind);

// How messages name the kind: "extended (10-byte)", "currency" and so on.
std::string StoredNumberKindName(StoredValue::Kind kind);

// The kind a suffix letter (either case) gives a number in the text, if any.
std::optional<StoredValue::Kind> StoredNumberKindOfSuffix(char suffix);

// The text spelling of a number value; nothing for a value that has none (an
// infinity, a NaN, an extended encoding that reads back differently).
std::optional<std::string> StoredNumberText(const StoredValue& value);

// The value of `kind` nearest to `number` (a currency rounds to whole
// ten-thousandths, halves to even); nothing when it lies beyond the kind's range.
std::optional<StoredValue> StoredNumberFromDecimal(StoredValue::Kind kind,
                                                   const DecimalNumber& number);

}  // namespace htmlpopup
