// What a screen reader says a link does: the place it opens, its target shortened
// to the host and path, or nothing for a target that names no place.
#include <gtest/gtest.h>

#include <QString>

#include "LinkDescription.h"

namespace htmlpopup {
namespace {

TEST(LinkDescription, IsTheHostAndPathOfAPlaceAndNothingForACommand) {
    const struct {
        const char* target;
        const char* description;
    } cases[] = {
        {"undo", ""},
        {"help:save", ""},
        {"toast:1", ""},
        {"", ""},
        {"https://example.com/why?a=1&b=2", "example.com/why"},
        {"https://example.com/", "example.com"},
        {"http://Example.COM/a%20b/#top", "example.com/a b"},
        {"ftp://files.example.com:2121/pub/", "files.example.com/pub"},
        {"file:///home/me/notes.txt", "/home/me/notes.txt"},
        {"mailto:me@example.com?subject=hi", "me@example.com"},
        {"https://exa mple.com/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkDescription(QString::fromUtf8(c.target)), QString::fromUtf8(c.description))
            << c.target;
}

}  // namespace
}  // namespace htmlpopup
